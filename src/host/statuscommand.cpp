/*
 * Implements `kvgui status`. It parses the command line and builds a product context from the
 * built-in demo product plus any --product folders. A DeviceListElement then queries the one
 * address given, and its Status is read only after its workers finish. That Status drives an
 * optional PNG drawing of the device-list row and tooltip, then either a text report or JSON on
 * stdout. A printer that does not answer, or any thrown exception, is reported on stderr with exit
 * 1. Argument errors print the reason and the usage text and exit 2.
 */
#include "statuscommand.h"

#include "guidll/moduletextsources.h"
#include "kvcore/productloader.h"
#include "kvutil/korvanexception.h"
#include "nondatamodel/devicestatusview.h"
#include "platform/render.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>

namespace kvhost {
namespace {

constexpr const char* kUsage =
    "usage: kvgui status ADDRESS[:PORT] [--community NAME] [--xml URL] [--timeout MS] [--json]\n"
    "                   [--render FILE] [--product DIR]...\n"
    "\n"
    "Asks one printer for its status, as the device list does: who it is, then its consumables,\n"
    "paper trays, alerts and installed options, over SNMP (or from the status document at URL).\n"
    "\n"
    "  --community NAME  SNMP community (public)\n"
    "  --xml URL         read the status document of the bidirectional service from URL\n"
    "  --timeout MS      give up on a device that does not answer after MS milliseconds (3000)\n"
    "  --json            print the status as JSON\n"
    "  --render FILE     draw the device list's row and tooltip for the printer into a PNG file\n"
    "  --product DIR     also match the printer with this product (the demo printer is built in)\n"
    "\n"
    "Exit status: 0 when the printer answered, 1 when it did not, 2 for a usage error.\n";

// The parsed command line. options keeps DeviceListElement::Options' own defaults for anything not
// given.
struct Arguments {
    std::string address;
    DeviceListElement::Options options;
    bool json = false;
    std::string render;
    std::vector<std::string> products;
};

// Arguments may come in any order. The first word that is not an option becomes the address, and a
// second such word is an error. An empty argument never sets the address, because it leaves
// address empty. On failure, error holds a one-line reason and nullopt is returned.
std::optional<Arguments> parse(const std::vector<std::string>& args, std::string& error) {
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument by advancing the loop index, so a value is never read again as
        // an option or as the address. At the end of the list it sets error and returns null
        // instead.
        const auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--json") {
            parsed.json = true;
        } else if (arg == "--community" || arg == "--xml" || arg == "--timeout" || arg == "--render" ||
                   arg == "--product") {
            const std::string* text = value();
            if (text == nullptr) {
                return std::nullopt;
            }
            if (arg == "--community") {
                parsed.options.community = *text;
            } else if (arg == "--xml") {
                parsed.options.statusDocumentUrl = CKString::FromUtf8(*text);
            } else if (arg == "--render") {
                parsed.render = *text;
            } else if (arg == "--product") {
                parsed.products.push_back(*text);
            } else {
                // The whole text must be a decimal integer from 1 to 600000. from_chars rejects
                // "abc" and overflow, the end check rejects "50ms", and the range test rejects
                // "0".
                int ms = 0;
                const auto [end, failure] = std::from_chars(text->data(), text->data() + text->size(), ms);
                if (failure != std::errc() || end != text->data() + text->size() || ms < 1 || ms > 600000) {
                    error = "--timeout takes milliseconds from 1 to 600000, not '" + *text + "'";
                    return std::nullopt;
                }
                parsed.options.timeout = std::chrono::milliseconds(ms);
            }
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        } else if (parsed.address.empty()) {
            parsed.address = arg;
        } else {
            error = "one address only ('" + arg + "' is a second)";
            return std::nullopt;
        }
    }
    // For example, "kvgui status --json" names no address.
    if (parsed.address.empty()) {
        error = "no address given";
        return std::nullopt;
    }
    return parsed;
}

// Maps the Status state numbers used below: 2 is identified but not read, and 3 and 1 drive the
// alerts line. Any value outside 0–4 reads as not answering.
const char* stateWord(int state) {
    switch (state) {
    case 0: return "ready";
    case 1: return "warning";
    case 2: return "identified, status not read";
    case 3: return "critical alert";
    case 4: return "unusable";
    default: return "not answering";
    }
}

std::string utf8(const CKString& text) { return text.ToUtf8(); }

// Twenty cells at 5 % each, rounded to the nearest cell. Level 47 gives (47 + 2) / 5 = 9 '#' and
// 11 '.', and 100 fills all 20. Values outside 0–100 give twenty '?'.
std::string bar(int level) {
    if (level < 0 || level > 100) {
        return "[" + std::string(20, '?') + "]";
    }
    const int filled = (level + 2) / 5;
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(20 - filled), '.') + "]";
}

std::string levelText(int level) {
    // The special level is checked before the range test, so it gets its own words whatever its
    // value.
    if (level == DeviceStatus::kLevelSomeRemaining) {
        return "some left";
    }
    if (level < 0 || level > 100) {
        return "unknown";
    }
    return std::to_string(level) + "%";
}

// Empty parts are dropped and the separator goes only between kept parts, so {"A4", "", "white"}
// with ", " gives "A4, white".
std::string join(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (part.empty()) {
            continue;
        }
        text += (text.empty() ? "" : separator) + part;
    }
    return text;
}

std::vector<std::string> installedOptions(const DeviceStatusReading& r) {
    std::vector<std::string> options;
    if (r.stapling) {
        options.emplace_back("stapler");
    }
    if (r.punching) {
        options.emplace_back("hole punch");
    }
    if (r.fax) {
        options.emplace_back("fax");
    }
    if (r.faxEmailNotification) {
        options.emplace_back("fax e-mail notification");
    }
    return options;
}

// The heading uses the model string, or the display name when that is blank. Consumables, trays,
// alerts and options appear only when status is supported and the state is not 2.
void printText(const std::string& address, const DeviceListElement::Status& s) {
    const DeviceStatusReading& r = s.reading;
    std::printf(
        "%s at %s\n",
        utf8(s.device.GetModelString().IsBlank() ? s.device.GetDisplayName() : s.device.GetModelString()).c_str(),
        address.c_str());
    std::printf("  state       %s\n", stateWord(s.state));
    if (!s.device.GetSystemName().IsBlank()) {
        std::printf("  name        %s\n", utf8(s.device.GetSystemName()).c_str());
    }
    std::printf("  printer     %s, %s%s\n", s.device.SupportsColorPrinting() ? "colour" : "monochrome",
                s.canDuplex ? "two-sided" : "one-sided", s.korvanDevice ? ", Korvan" : "");
    if (!s.statusSupported) {
        std::printf("  status      not read: no product data for this model\n");
    }
    if (!s.error.IsBlank()) {
        std::printf("  problem     %s\n", utf8(s.error).c_str());
    }
    if (s.statusSupported && s.state != 2) {
        std::printf("  consumables\n");
        const std::pair<const char*, int> colours[] = {
            {"cyan", r.cyan}, {"magenta", r.magenta}, {"yellow", r.yellow}, {"black", r.black}};
        for (const auto& [name, level] : colours) {
            // A monochrome printer shows only its black level.
            if (!s.device.SupportsColorPrinting() && std::string_view(name) != "black") {
                continue;
            }
            std::printf("    %-9s %s %s\n", name, bar(level).c_str(), levelText(level).c_str());
        }
        std::printf("  trays\n");
        if (r.trays.empty()) {
            std::printf("    (none reported)\n");
        }
        for (const DeviceStatus::_TrayState& tray : r.trays) {
            const std::string media =
                join({utf8(tray.mediaSizeName), utf8(tray.mediaType), utf8(tray.mediaColor)}, ", ");
            // A tray level above 100 draws a '?' bar and reads "not measured". Level -3 draws a
            // full bar but keeps levelText's wording. The temporaries passed through c_str() live
            // until printf returns.
            std::printf("    %-12s %-28s %s %s%s\n", utf8(tray.name).c_str(), media.empty() ? "-" : media.c_str(),
                        bar(tray.level > 100   ? -1
                            : tray.level == -3 ? 100
                                               : tray.level)
                            .c_str(),
                        tray.level > 100 ? "not measured" : levelText(tray.level).c_str(),
                        tray.trayStatus.IsBlank() ? "" : (" (" + utf8(tray.trayStatus) + ")").c_str());
        }
        // The alerts line comes from the state alone: 3 is critical, 1 is a warning, and
        // everything else is none.
        std::printf("  alerts      %s\n", s.state == 3 ? "critical" : s.state == 1 ? "warning" : "none");
        const std::string options = join(installedOptions(r), ", ");
        std::printf("  options     %s\n", options.empty() ? "none" : options.c_str());
    }
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Unlike the text report, every field is written whatever statusSupported says, and levels appear
// as raw numbers even when out of range. "problem" is added only when there is an error. The whole
// document goes out in one fputs.
void printJson(const std::string& address, const DeviceListElement::Status& s) {
    const DeviceStatusReading& r = s.reading;
    std::string out = "{\n";
    out += "  \"address\": " + jsonString(address) + ",\n";
    out += "  \"state\": " + std::to_string(s.state) + ",\n";
    out += "  \"stateText\": " + jsonString(stateWord(s.state)) + ",\n";
    out += "  \"model\": " + jsonString(utf8(s.device.GetModelString())) + ",\n";
    out += "  \"name\": " + jsonString(utf8(s.device.GetSystemName())) + ",\n";
    out += std::string("  \"colour\": ") + (s.device.SupportsColorPrinting() ? "true" : "false") + ",\n";
    out += std::string("  \"duplex\": ") + (s.canDuplex ? "true" : "false") + ",\n";
    out += std::string("  \"statusSupported\": ") + (s.statusSupported ? "true" : "false") + ",\n";
    out += "  \"consumables\": {\"black\": " + std::to_string(r.black) + ", \"cyan\": " + std::to_string(r.cyan) +
           ", \"magenta\": " + std::to_string(r.magenta) + ", \"yellow\": " + std::to_string(r.yellow) + "},\n";
    out += "  \"trays\": [";
    // The first tray starts on a new line and each later one after ",\n", so an empty list prints
    // as "[]".
    for (std::size_t i = 0; i < r.trays.size(); ++i) {
        const DeviceStatus::_TrayState& t = r.trays[i];
        out += std::string(i == 0 ? "\n" : ",\n") + "    {\"name\": " + jsonString(utf8(t.name)) +
               ", \"level\": " + std::to_string(t.level) + ", \"capacity\": " + std::to_string(t.capacity) +
               ", \"mediaSize\": " + jsonString(utf8(t.mediaSizeName)) +
               ", \"mediaType\": " + jsonString(utf8(t.mediaType)) +
               ", \"mediaColour\": " + jsonString(utf8(t.mediaColor)) +
               ", \"status\": " + jsonString(utf8(t.trayStatus)) + "}";
    }
    out += r.trays.empty() ? "],\n" : "\n  ],\n";
    out += std::string("  \"options\": {\"stapling\": ") + (r.stapling ? "true" : "false") +
           ", \"holePunching\": " + (r.punching ? "true" : "false") + ", \"fax\": " + (r.fax ? "true" : "false") +
           ", \"faxEmailNotification\": " + (r.faxEmailNotification ? "true" : "false") + "}";
    if (!s.error.IsBlank()) {
        out += ",\n  \"problem\": " + jsonString(utf8(s.error));
    }
    out += "\n}\n";
    std::fputs(out.c_str(), stdout);
}

// The row as the discovery list draws it, with the tooltip text below.
void renderRow(const DeviceListElement::Status& status, const std::string& path) {
    // The picture is 420 pixels wide: a 60-pixel row, then 8 + 16 per tooltip line + 8. A
    // three-line tooltip gives 60 + 8 + 48 + 8 = 124 pixels.
    constexpr int kWidth = 420;
    constexpr int kRowHeight = 60;
    const CKString tooltip = DeviceStatusView::GenerateFullTooltip(status);
    const int lines = 1 + static_cast<int>(std::count(tooltip.str().begin(), tooltip.str().end(), L'\n'));
    const int height = kRowHeight + 8 + 16 * lines + 8;

    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // A negative height gives a top-down bitmap, with 32 bits per pixel and no compression.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    // The bitmap has to be selected into the DC to draw on it. The old object is put back before
    // the bitmap is converted and deleted, because GDI does not delete a bitmap that is still
    // selected.
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, kWidth, height};
    // Each brush is deleted as soon as it has been used.
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);

    DRAWITEMSTRUCT item{};
    item.hDC = dc;
    item.rcItem = RECT{0, 0, kWidth, kRowHeight};
    // DrawStatusRow gets a DRAWITEMSTRUCT like the one an owner-drawn list passes, with only hDC
    // and rcItem set.
    DeviceStatusView::DrawStatusRow(item, status);

    // The tooltip: a pale box with a frame, as the list shows it under the mouse.
    RECT box{8, kRowHeight + 4, kWidth - 8, height - 4};
    HBRUSH pale = CreateSolidBrush(RGB(255, 255, 225));
    FillRect(dc, &box, pale);
    DeleteObject(pale);
    HBRUSH frame = CreateSolidBrush(RGB(118, 118, 118));
    FrameRect(dc, &box, frame);
    DeleteObject(frame);
    // Without a transparent background, the text would paint its background colour over the pale
    // box.
    SetBkMode(dc, TRANSPARENT);
    RECT text{box.left + 6, box.top + 4, box.right - 6, box.bottom - 4};
    DrawTextW(dc, tooltip, tooltip.GetLength(), &text, DT_LEFT | DT_TOP | DT_NOPREFIX);

    SelectObject(dc, old);
    // The Image is made while the bitmap still exists; the bitmap and DC are released before the
    // file is written.
    const platform::render::Image image = platform::render::ImageOfBitmap(bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    platform::render::WritePng(image, path);
}

} // namespace

int RunStatusCommand(const std::vector<std::string>& args) {
    // Help is shown only when it is the sole argument. Anywhere else, --help is an unknown option
    // and gives exit 2.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string error;
    std::optional<Arguments> parsed = parse(args, error);
    if (!parsed) {
        std::fprintf(stderr, "kvgui status: %s\n\n%s", error.c_str(), kUsage);
        return 2;
    }
    try {
        // The module's texts come from the demo product. The demo is always in the context, and
        // the folders follow it in the order given.
        const kvcore::ProductData demo = kvcore::LoadEmbeddedDemoProduct();
        kvgui::ModuleTextSources::Use(demo);
        kvcore::ProductContext context;
        context.AddProduct(demo);
        for (const std::string& folder : parsed->products) {
            context.AddProduct(kvcore::LoadProduct(folder));
        }
        // The address was typed: there is no need to look its name up (nor to ask a name server).
        parsed->options.lookUpName = false;
        DeviceListElement element(nullptr, &context, PrintingDevice(CKString::FromUtf8(parsed->address)),
                                  parsed->options);
        // The Status is read only after this wait.
        element.WaitForWorkers();
        const DeviceListElement::Status status = element.GetStatus();
        // The PNG is written even for a printer that does not answer, before that case returns 1.
        if (!parsed->render.empty()) {
            renderRow(status, parsed->render);
        }
        if (status.state == DeviceListElement::kNotAnswering) {
            // Names the community and timeout that were used. The device's error text follows a
            // colon only when there is one.
            std::fprintf(stderr, "kvgui status: %s does not answer (SNMP community \"%s\", waited %lld ms)%s%s\n",
                         parsed->address.c_str(), parsed->options.community.c_str(),
                         static_cast<long long>(parsed->options.timeout.count()), status.error.IsBlank() ? "" : ": ",
                         utf8(status.error).c_str());
            return 1;
        }
        if (parsed->json) {
            printJson(parsed->address, status);
        } else {
            printText(parsed->address, status);
        }
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kvgui status: %s\n", failure.what());
        return 1;
    }
}

} // namespace kvhost
