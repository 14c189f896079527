/*
 * Checks how the device status view turns a printer status into level pictures, tooltip texts and
 * a drawn row. The pure id helpers are tested first. RowImages comes next; it combines those
 * helpers into image ids and x offsets. The text builders follow, and they need the module
 * fixture. DrawStatusRow comes last: it draws on a memory canvas, and the result is compared with
 * a stored PNG. Each test starts from colourStatus and changes only the fields it is about.
 */
#include "kvtest/gdifixture.h"
#include "kvtest/modulefixture.h"
#include "nondatamodel/devicestatusview.h"
#include "platform/render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A colour device in state 0 with status support, toner readings in the low, 75 % and full bands,
// and one tray at 50 % with both media fields set.
DeviceListElement::Status colourStatus() {
    DeviceListElement::Status status;
    status.device = PrintingDevice(L"127.0.0.10:1161");
    status.device.SetSupportsColorPrinting(true);
    status.state = 0;
    status.statusSupported = true;
    status.colorClass = L"color";
    status.reading.black = 80;
    status.reading.cyan = 24;
    status.reading.magenta = 99;
    status.reading.yellow = 100;
    DeviceStatus::_TrayState tray;
    tray.name = L"Tray 1";
    tray.level = 50;
    tray.mediaSizeName = L"iso-a4";
    tray.mediaType = L"stationery";
    status.reading.trays = {tray};
    return status;
}

TEST(LevelImages, LevelChoosesTheImageOfTheBlock) {
    struct Case {
        int level;
        int offset;
    };
    // empty, low, 25 %, 50 %, 75 %, 100 %, unknown
    for (const Case& c :
         {Case{0, 0}, Case{1, 1}, Case{24, 1}, Case{25, 2}, Case{49, 2}, Case{50, 3}, Case{74, 3}, Case{75, 4},
          Case{99, 4}, Case{100, 5}, Case{-3, 5}, Case{-1, 1}, Case{101, 6}, Case{2147483647, 6}}) {
        // Below zero, -3 counts as full and -1 as low; anything above 100, up to the largest int,
        // gives 6.
        EXPECT_EQ(DeviceStatusView::LevelImageOffset(c.level), c.offset) << c.level;
    }
    // Bases step by 7 up to the sixth tray (395 + 5 × 7 = 430); from the eighth tray on, all share
    // 476.
    EXPECT_EQ(DeviceStatusView::TrayImageBase(0), 395);
    EXPECT_EQ(DeviceStatusView::TrayImageBase(5), 430);
    EXPECT_EQ(DeviceStatusView::TrayImageBase(6), 469);
    EXPECT_EQ(DeviceStatusView::TrayImageBase(7), 476);
    EXPECT_EQ(DeviceStatusView::TrayImageBase(9999), 476);
}

TEST(LevelImages, PicturesAndOverlays) {
    EXPECT_EQ(DeviceStatusView::DevicePictureId(false, true, true), 349);
    EXPECT_EQ(DeviceStatusView::DevicePictureId(false, true, false), 350);
    EXPECT_EQ(DeviceStatusView::DevicePictureId(false, false, true), 351);
    EXPECT_EQ(DeviceStatusView::DevicePictureId(false, false, false), 352);
    EXPECT_EQ(DeviceStatusView::DevicePictureId(true, true, true), 353);
    EXPECT_EQ(DeviceStatusView::DevicePictureId(true, false, false), 354);
    // States 0 and 1 share 392, and states 2, 4 and 5 give 0.
    for (const auto& [state, overlay] :
         {std::pair{0, 392}, std::pair{1, 392}, std::pair{2, 0}, std::pair{3, 391}, std::pair{4, 0}, std::pair{5, 0}}) {
        EXPECT_EQ(DeviceStatusView::OverlayId(state), overlay) << state;
    }
}

TEST(LevelImages, RowShowsColoursThenTrays) {
    DeviceListElement::Status status = colourStatus();
    using Images = std::vector<std::pair<int, int>>;
    // Reduces each RowImage to (id, offset) so that a whole row compares in one expectation.
    const auto images = [](const DeviceListElement::Status& s, int width = 1000) {
        Images out;
        for (const DeviceStatusView::RowImage& image : DeviceStatusView::RowImages(s, width)) {
            out.emplace_back(image.id, image.offset);
        }
        return out;
    };
    // cyan 24 low, magenta 99 75 %, yellow 100 full, black 80 75 %, 5 pixels, tray 1 at 50 %.
    EXPECT_EQ(images(status), (Images{{369, 8}, {379, 26}, {387, 44}, {365, 62}, {398, 85}}));

    // -2 (and any negative) shows no image; the next one moves up.
    status.reading.cyan = -2;
    // The tray moves up to 44 + 18 + 5 = 67.
    EXPECT_EQ(images(status), (Images{{379, 8}, {387, 26}, {365, 44}, {398, 67}}));

    // A monochrome device shows black only.
    DeviceListElement::Status mono = colourStatus();
    mono.device.SetSupportsColorPrinting(false);
    // Black takes the first slot, so the tray sits at 8 + 18 + 5 = 31.
    EXPECT_EQ(images(mono), (Images{{365, 8}, {398, 31}}));

    // Nothing for a device that does not answer or whose status is not supported.
    for (int state : {4, 5}) {
        DeviceListElement::Status silent = colourStatus();
        silent.state = state;
        EXPECT_TRUE(images(silent).empty());
    }
    DeviceListElement::Status unsupported = colourStatus();
    unsupported.statusSupported = false;
    EXPECT_TRUE(images(unsupported).empty());
}

TEST(LevelImages, TrayImagesFollowRecordsAndStayInsideTheRow) {
    DeviceListElement::Status status = colourStatus();
    // With every toner at -1 no toner image remains, so images[i] is tray i, with id
    // TrayImageBase(i) + 3 for its 50 %.
    status.reading.black = status.reading.cyan = status.reading.magenta = status.reading.yellow = -1;
    status.reading.trays.assign(10000, status.reading.trays.front());
    const auto images = DeviceStatusView::RowImages(status, 420);
    ASSERT_FALSE(images.empty());
    EXPECT_EQ(images[0].id, 398);
    EXPECT_EQ(images[6].id, 469 + 3);
    EXPECT_EQ(images[7].id, 476 + 3);
    EXPECT_EQ(images[8].id, 476 + 3);
    for (const auto& image : images) {
        // The test takes each image as starting 50 pixels in and 16 wide; surplus trays must be
        // dropped rather than drawn past 420.
        EXPECT_LE(50 + image.offset + 16, 420);
    }
}

class StatusTexts : public testing::Test {
protected:
    kvtest::ModuleFixture module_;
};

TEST_F(StatusTexts, TonerTooltipNamesEachColour) {
    DeviceListElement::Status status = colourStatus();
    EXPECT_EQ(DeviceStatusView::GenerateTonerTooltip(status).ToUtf8(),
              "Cyan: 24%\nMagenta: 99%\nYellow: Full\nBlack: 80%");
    status.reading.cyan = 0;
    status.reading.magenta = -1;
    status.reading.yellow = -3;
    status.reading.black = -2;
    // 0 prints Empty and -1 prints Unknown, while -3 and -2 drop their line entirely.
    EXPECT_EQ(DeviceStatusView::GenerateTonerTooltip(status).ToUtf8(), "Cyan: Empty\nMagenta: Unknown");

    DeviceListElement::Status mono = colourStatus();
    mono.colorClass = L"Monochrome";
    // Only colorClass changed, and the device still supports colour, yet just black is listed.
    EXPECT_EQ(DeviceStatusView::GenerateTonerTooltip(mono).ToUtf8(), "Black: 80%");

    // status keeps the changed readings; states 2, 4 and 5 blank both tooltips whatever the
    // readings are.
    for (int state : {2, 4, 5}) {
        status.state = state;
        EXPECT_TRUE(DeviceStatusView::GenerateTonerTooltip(status).IsBlank());
        EXPECT_TRUE(DeviceStatusView::GenerateTrayTooltip(status).IsBlank());
    }
}

TEST_F(StatusTexts, TrayTooltipGivesNameMediaAndLevel) {
    DeviceListElement::Status status = colourStatus();
    DeviceStatus::_TrayState tray = status.reading.trays.front();
    status.reading.trays.clear();
    // These levels give OK for 100 and -3, Low for 10, Empty for 0 and Unknown level for 101; only
    // 50 prints as a percentage.
    for (int level : {100, -3, 10, 0, 101, 50}) {
        tray.level = level;
        status.reading.trays.push_back(tray);
    }
    // Empty media fields drop the parenthesised part, giving "Tray 1: 50%".
    status.reading.trays.back().mediaType = L"";
    status.reading.trays.back().mediaSizeName = L"";
    EXPECT_EQ(DeviceStatusView::GenerateTrayTooltip(status).ToUtf8(),
              "Tray 1 (iso-a4, stationery): OK\nTray 1 (iso-a4, stationery): OK\nTray 1 (iso-a4, stationery): Low\n"
              "Tray 1 (iso-a4, stationery): Empty\nTray 1 (iso-a4, stationery): Unknown level\nTray 1: 50%");
    // With product data the driver's tray name is shown.
    status.product = module_.product();
    status.reading.trays.resize(1);
    status.reading.trays[0].name = L"tray-4";
    status.reading.trays[0].level = 50;
    status.reading.trays[0].trayValue = DeviceStatus::MapTrayName(L"tray-4", &module_.product());
    EXPECT_EQ(DeviceStatusView::GenerateTrayTooltip(status).ToUtf8(), "Tray 4 (iso-a4, stationery): 50%");
}

TEST_F(StatusTexts, FullTooltipStartsWithTheState) {
    DeviceListElement::Status status = colourStatus();
    status.state = 3;
    const std::string text = DeviceStatusView::GenerateFullTooltip(status).ToUtf8();
    // Everything before the first newline must equal StateText(3).
    EXPECT_EQ(text.substr(0, text.find('\n')), DeviceStatusView::StateText(3).ToUtf8());
    EXPECT_NE(text.find("Cyan: 24%"), std::string::npos);
    EXPECT_NE(text.find("Tray 1 (iso-a4, stationery): 50%"), std::string::npos);

    status.state = 5;
    // For state 5 the tooltip is the state text alone.
    EXPECT_EQ(DeviceStatusView::GenerateFullTooltip(status), DeviceStatusView::StateText(5));
    for (int state = 0; state <= 5; ++state) {
        EXPECT_FALSE(DeviceStatusView::StateText(state).IsBlank()) << state;
    }

    // A cloud device with no address; the extra argument must appear in its full tooltip.
    DeviceListElement::Status cloud;
    cloud.device = PrintingDevice(L"", PrintingDevice::kCloudPrint);
    cloud.state = 2;
    EXPECT_NE(DeviceStatusView::GenerateFullTooltip(cloud, L"2027-01-31").ToUtf8().find("2027-01-31"),
              std::string::npos);
}

TEST_F(StatusTexts, RenderedRowLooksLikeItsReference) {
    platform::testing::MemoryCanvas canvas(420, 60);
    DRAWITEMSTRUCT item{};
    item.hDC = canvas.dc();
    item.rcItem = RECT{0, 0, 420, 60};
    DeviceListElement::Status status = colourStatus();
    // A second tray at level 0 puts an empty-tray image in the row too.
    status.reading.trays.push_back(status.reading.trays.front());
    status.reading.trays.back().level = 0;
    DeviceStatusView::DrawStatusRow(item, status);

    // The cyan gauge's fill is cyan, at the place the rule gives.
    EXPECT_EQ(canvas.at(50 + 8 + 7, 13 * 2 + 12 + 13), RGB(220, 30, 30)); // low: red fill
    EXPECT_EQ(canvas.at(50 + 62 + 7, 13 * 2 + 12 + 13), RGB(30, 30, 30)); // black at 75 %
    // Transparent parts show the background.
    EXPECT_EQ(canvas.at(50 + 8, 13 * 2 + 12), RGB(255, 255, 255));

    const platform::render::Image image = platform::render::ImageOfBitmap(canvas.bitmap());
    const fs::path reference = fs::path(__FILE__).parent_path() / "reference" / "statusrow.png";
    // With KV_UPDATE_REFERENCES set, this run's image replaces the reference before the comparison
    // below.
    if (std::getenv("KV_UPDATE_REFERENCES") != nullptr) {
        fs::create_directories(reference.parent_path());
        platform::render::WritePng(image, reference);
    }
    // At most one pixel in fifty may differ beyond tolerance 48: 420 × 60 = 25200 pixels allow
    // 504.
    const std::size_t different =
        platform::render::CountDifferentPixels(image, platform::render::ReadPng(reference), 48);
    EXPECT_LE(different, image.pixels.size() / 50) << different << " pixels differ from " << reference;
}

} // namespace
