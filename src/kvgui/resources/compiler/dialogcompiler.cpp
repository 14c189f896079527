/*
 * Parses a .dialog source line by line into a Dialog holding the header fields and a list of Item
 * controls, then serialises it as an extended dialog template. Parser checks each statement as it
 * reads it: all dialog statements must come before the first control, style, rect and font may
 * each appear once, and a missing style or rect fails after the last line. Flag expressions and
 * control ids are resolved against kNames, control classes against kClassOrdinals. Writer appends
 * each field's bytes and pads every control to a four-byte boundary.
 */
#include "dialogcompiler.h"

#include "sourcelines.h"
#include "win32/api.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

namespace kvrc {
namespace {

// The flags a source may name: window, dialog and control styles, extended styles, and the
// dialog's own button identifiers.
#define KV_FLAG(name)                                                                                                  \
    { #name, static_cast < long long>(name) }
// Each entry pairs a macro's spelling with its value; value() searches this list linearly by
// exact, case-sensitive name, so 'ws_child' is rejected. IDOK and IDCANCEL are listed so a control
// id can be written by name.
constexpr std::pair<std::string_view, long long> kNames[] = {
    KV_FLAG(WS_OVERLAPPED),
    KV_FLAG(WS_POPUP),
    KV_FLAG(WS_CHILD),
    KV_FLAG(WS_MINIMIZE),
    KV_FLAG(WS_VISIBLE),
    KV_FLAG(WS_DISABLED),
    KV_FLAG(WS_CLIPSIBLINGS),
    KV_FLAG(WS_CLIPCHILDREN),
    KV_FLAG(WS_MAXIMIZE),
    KV_FLAG(WS_CAPTION),
    KV_FLAG(WS_BORDER),
    KV_FLAG(WS_DLGFRAME),
    KV_FLAG(WS_VSCROLL),
    KV_FLAG(WS_HSCROLL),
    KV_FLAG(WS_SYSMENU),
    KV_FLAG(WS_THICKFRAME),
    KV_FLAG(WS_GROUP),
    KV_FLAG(WS_TABSTOP),
    KV_FLAG(WS_MINIMIZEBOX),
    KV_FLAG(WS_MAXIMIZEBOX),
    KV_FLAG(WS_OVERLAPPEDWINDOW),
    KV_FLAG(WS_POPUPWINDOW),
    KV_FLAG(WS_EX_DLGMODALFRAME),
    KV_FLAG(WS_EX_NOPARENTNOTIFY),
    KV_FLAG(WS_EX_TOPMOST),
    KV_FLAG(WS_EX_TRANSPARENT),
    KV_FLAG(WS_EX_TOOLWINDOW),
    KV_FLAG(WS_EX_WINDOWEDGE),
    KV_FLAG(WS_EX_CLIENTEDGE),
    KV_FLAG(WS_EX_CONTEXTHELP),
    KV_FLAG(WS_EX_RIGHT),
    KV_FLAG(WS_EX_RTLREADING),
    KV_FLAG(WS_EX_LEFTSCROLLBAR),
    KV_FLAG(WS_EX_CONTROLPARENT),
    KV_FLAG(WS_EX_STATICEDGE),
    KV_FLAG(WS_EX_APPWINDOW),
    KV_FLAG(WS_EX_LAYOUTRTL),
    KV_FLAG(WS_EX_NOINHERITLAYOUT),
    KV_FLAG(DS_ABSALIGN),
    KV_FLAG(DS_SYSMODAL),
    KV_FLAG(DS_LOCALEDIT),
    KV_FLAG(DS_SETFONT),
    KV_FLAG(DS_MODALFRAME),
    KV_FLAG(DS_NOIDLEMSG),
    KV_FLAG(DS_SETFOREGROUND),
    KV_FLAG(DS_3DLOOK),
    KV_FLAG(DS_FIXEDSYS),
    KV_FLAG(DS_NOFAILCREATE),
    KV_FLAG(DS_CONTROL),
    KV_FLAG(DS_CENTER),
    KV_FLAG(DS_CENTERMOUSE),
    KV_FLAG(DS_CONTEXTHELP),
    KV_FLAG(DS_SHELLFONT),
    KV_FLAG(BS_PUSHBUTTON),
    KV_FLAG(BS_DEFPUSHBUTTON),
    KV_FLAG(BS_CHECKBOX),
    KV_FLAG(BS_AUTOCHECKBOX),
    KV_FLAG(BS_RADIOBUTTON),
    KV_FLAG(BS_3STATE),
    KV_FLAG(BS_AUTO3STATE),
    KV_FLAG(BS_GROUPBOX),
    KV_FLAG(BS_AUTORADIOBUTTON),
    KV_FLAG(BS_OWNERDRAW),
    KV_FLAG(BS_LEFTTEXT),
    KV_FLAG(BS_ICON),
    KV_FLAG(BS_BITMAP),
    KV_FLAG(BS_LEFT),
    KV_FLAG(BS_RIGHT),
    KV_FLAG(BS_CENTER),
    KV_FLAG(BS_TOP),
    KV_FLAG(BS_BOTTOM),
    KV_FLAG(BS_VCENTER),
    KV_FLAG(BS_PUSHLIKE),
    KV_FLAG(BS_MULTILINE),
    KV_FLAG(BS_NOTIFY),
    KV_FLAG(BS_FLAT),
    KV_FLAG(SS_LEFT),
    KV_FLAG(SS_CENTER),
    KV_FLAG(SS_RIGHT),
    KV_FLAG(SS_ICON),
    KV_FLAG(SS_BLACKRECT),
    KV_FLAG(SS_GRAYRECT),
    KV_FLAG(SS_WHITERECT),
    KV_FLAG(SS_BLACKFRAME),
    KV_FLAG(SS_GRAYFRAME),
    KV_FLAG(SS_WHITEFRAME),
    KV_FLAG(SS_SIMPLE),
    KV_FLAG(SS_LEFTNOWORDWRAP),
    KV_FLAG(SS_OWNERDRAW),
    KV_FLAG(SS_BITMAP),
    KV_FLAG(SS_ETCHEDHORZ),
    KV_FLAG(SS_ETCHEDVERT),
    KV_FLAG(SS_ETCHEDFRAME),
    KV_FLAG(SS_NOPREFIX),
    KV_FLAG(SS_NOTIFY),
    KV_FLAG(SS_CENTERIMAGE),
    KV_FLAG(SS_RIGHTJUST),
    KV_FLAG(SS_REALSIZEIMAGE),
    KV_FLAG(SS_SUNKEN),
    KV_FLAG(SS_ENDELLIPSIS),
    KV_FLAG(SS_PATHELLIPSIS),
    KV_FLAG(SS_WORDELLIPSIS),
    KV_FLAG(ES_LEFT),
    KV_FLAG(ES_CENTER),
    KV_FLAG(ES_RIGHT),
    KV_FLAG(ES_MULTILINE),
    KV_FLAG(ES_UPPERCASE),
    KV_FLAG(ES_LOWERCASE),
    KV_FLAG(ES_PASSWORD),
    KV_FLAG(ES_AUTOVSCROLL),
    KV_FLAG(ES_AUTOHSCROLL),
    KV_FLAG(ES_NOHIDESEL),
    KV_FLAG(ES_READONLY),
    KV_FLAG(ES_WANTRETURN),
    KV_FLAG(ES_NUMBER),
    KV_FLAG(CBS_SIMPLE),
    KV_FLAG(CBS_DROPDOWN),
    KV_FLAG(CBS_DROPDOWNLIST),
    KV_FLAG(CBS_OWNERDRAWFIXED),
    KV_FLAG(CBS_OWNERDRAWVARIABLE),
    KV_FLAG(CBS_AUTOHSCROLL),
    KV_FLAG(CBS_SORT),
    KV_FLAG(CBS_HASSTRINGS),
    KV_FLAG(CBS_NOINTEGRALHEIGHT),
    KV_FLAG(CBS_DISABLENOSCROLL),
    KV_FLAG(LBS_NOTIFY),
    KV_FLAG(LBS_SORT),
    KV_FLAG(LBS_NOREDRAW),
    KV_FLAG(LBS_MULTIPLESEL),
    KV_FLAG(LBS_OWNERDRAWFIXED),
    KV_FLAG(LBS_OWNERDRAWVARIABLE),
    KV_FLAG(LBS_HASSTRINGS),
    KV_FLAG(LBS_USETABSTOPS),
    KV_FLAG(LBS_NOINTEGRALHEIGHT),
    KV_FLAG(LBS_MULTICOLUMN),
    KV_FLAG(LBS_WANTKEYBOARDINPUT),
    KV_FLAG(LBS_EXTENDEDSEL),
    KV_FLAG(LBS_DISABLENOSCROLL),
    KV_FLAG(LBS_NOSEL),
    KV_FLAG(LBS_STANDARD),
    KV_FLAG(SBS_HORZ),
    KV_FLAG(SBS_VERT),
    KV_FLAG(TBS_AUTOTICKS),
    KV_FLAG(TBS_VERT),
    KV_FLAG(TBS_HORZ),
    KV_FLAG(TBS_TOP),
    KV_FLAG(TBS_BOTTOM),
    KV_FLAG(TBS_LEFT),
    KV_FLAG(TBS_RIGHT),
    KV_FLAG(TBS_BOTH),
    KV_FLAG(TBS_NOTICKS),
    KV_FLAG(TBS_ENABLESELRANGE),
    KV_FLAG(TBS_FIXEDLENGTH),
    KV_FLAG(TBS_NOTHUMB),
    KV_FLAG(TBS_TOOLTIPS),
    KV_FLAG(UDS_WRAP),
    KV_FLAG(UDS_SETBUDDYINT),
    KV_FLAG(UDS_ALIGNRIGHT),
    KV_FLAG(UDS_ALIGNLEFT),
    KV_FLAG(UDS_AUTOBUDDY),
    KV_FLAG(UDS_ARROWKEYS),
    KV_FLAG(UDS_HORZ),
    KV_FLAG(UDS_NOTHOUSANDS),
    KV_FLAG(UDS_HOTTRACK),
    KV_FLAG(LVS_ICON),
    KV_FLAG(LVS_REPORT),
    KV_FLAG(LVS_SMALLICON),
    KV_FLAG(LVS_LIST),
    KV_FLAG(LVS_SINGLESEL),
    KV_FLAG(LVS_SHOWSELALWAYS),
    KV_FLAG(LVS_SORTASCENDING),
    KV_FLAG(LVS_NOCOLUMNHEADER),
    KV_FLAG(LVS_NOSORTHEADER),
    KV_FLAG(TCS_TABS),
    KV_FLAG(TCS_BUTTONS),
    KV_FLAG(TCS_MULTILINE),
    KV_FLAG(TCS_BOTTOM),
    KV_FLAG(TCS_FOCUSNEVER),
    KV_FLAG(IDOK),
    KV_FLAG(IDCANCEL),
};
#undef KV_FLAG

// The predefined classes a template names by ordinal.
constexpr std::pair<std::string_view, WORD> kClassOrdinals[] = {
    {"BUTTON", 0x80}, {"EDIT", 0x81}, {"STATIC", 0x82}, {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85},
};

// Bounds of a signed 16-bit coordinate; rect() allows the full range for x and y but only 0 to
// kShortMax for width and height.
constexpr long long kShortMin = -32768;
constexpr long long kShortMax = 32767;

// One control as the template stores it; a classOrdinal of 0 means the class is written as the
// className string instead.
struct Item {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    WORD classOrdinal = 0;
    std::wstring className;
    std::wstring text;
};

// style and rect are optional only so parse() can tell they were never given; pointSize also marks
// that a font statement was seen and that the font block is written.
struct Dialog {
    std::optional<DWORD> style;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    std::optional<std::array<short, 4>> rect;
    std::wstring caption;
    std::wstring windowClass;
    std::optional<WORD> pointSize;
    WORD weight = 400;
    BYTE italic = 0;
    BYTE charset = 1; // DEFAULT_CHARSET
    std::wstring face;
    std::vector<Item> items;
};

class Parser {
public:
    Parser(std::string_view content, const std::string& source) : lines_(content, source) {}

    // Reads every statement, then checks the two header fields no template may lack. dialog_ is
    // moved out, leaving this Parser's dialog moved-from.
    Dialog parse() {
        std::vector<Token> t;
        while (lines_.next(t)) {
            statement(t);
        }
        if (!dialog_.style) {
            throw ResourceError(lines_.source(), 0, "the dialog has no style");
        }
        if (!dialog_.rect) {
            throw ResourceError(lines_.source(), 0, "the dialog has no rect");
        }
        return std::move(dialog_);
    }

private:
    // control is accepted at any point, but every other keyword is refused once a control exists,
    // so the header is complete before any item is added. exstyle, helpid, caption and class may
    // repeat, the last one winning; style, rect and font are guarded by once().
    void statement(const std::vector<Token>& t) {
        if (t[0].kind != Token::Word) {
            lines_.fail("a statement starts with a keyword");
        }
        const std::string& keyword = t[0].text;
        if (keyword == "control") {
            control(t);
            return;
        }
        if (!dialog_.items.empty()) {
            lines_.fail("'" + keyword + "' after the first control: dialog statements come first");
        }
        if (keyword == "style") {
            once(dialog_.style.has_value(), keyword);
            std::size_t at = 1;
            dialog_.style = flags(t, at);
            end(t, at);
        } else if (keyword == "exstyle") {
            std::size_t at = 1;
            dialog_.exStyle = flags(t, at);
            end(t, at);
        } else if (keyword == "helpid") {
            count(t, 2);
            // helpid takes only a number from 0 to 0xFFFFFFFF, not a flag name, because it calls
            // number() directly rather than value().
            dialog_.helpId = static_cast<DWORD>(lines_.number(t[1], 0, 0xFFFFFFFFLL));
        } else if (keyword == "rect") {
            once(dialog_.rect.has_value(), keyword);
            count(t, 5);
            dialog_.rect = rect(t, 1);
        } else if (keyword == "caption") {
            count(t, 2);
            dialog_.caption = text(t[1]);
        } else if (keyword == "class") {
            count(t, 2);
            dialog_.windowClass = text(t[1]);
        } else if (keyword == "font") {
            font(t);
        } else {
            lines_.fail("unknown statement '" + keyword + "'");
        }
    }

    // font <points> "<face>" [<weight> [<italic 0|1> [<charset>]]]
    void font(const std::vector<Token>& t) {
        // Takes 3 to 6 tokens: point size (1 to 1000) and quoted face are required, while weight
        // (0 to 1000), italic (0 or 1) and charset (0 to 255) are positional, so charset needs
        // weight and italic before it. Example: font 9 "Name" 700 sets a bold 9-point face and
        // keeps italic 0 and charset 1.
        once(dialog_.pointSize.has_value(), "font");
        if (t.size() < 3 || t.size() > 6) {
            lines_.fail("font takes a point size, a face and optionally weight, italic and charset");
        }
        dialog_.pointSize = static_cast<WORD>(lines_.number(t[1], 1, 1000));
        dialog_.face = text(t[2]);
        if (t.size() > 3) {
            dialog_.weight = static_cast<WORD>(lines_.number(t[3], 0, 1000));
        }
        if (t.size() > 4) {
            dialog_.italic = static_cast<BYTE>(lines_.number(t[4], 0, 1));
        }
        if (t.size() > 5) {
            dialog_.charset = static_cast<BYTE>(lines_.number(t[5], 0, 255));
        }
    }

    // control <class> "<text>" <id> <x> <y> <cx> <cy> [<style flags>] [exstyle <flags>]
    void control(const std::vector<Token>& t) {
        // Eight tokens are the minimum: keyword, class, text, id and the four rect values;
        // anything after them is style flags and an exstyle clause.
        if (t.size() < 8) {
            lines_.fail("control takes a class, a text, an id and x y cx cy");
        }
        Item item;
        if (t[1].kind == Token::Bar) {
            lines_.fail("control takes a class first");
        }
        // Class names are compared upper-cased, so 'button' and 'Button' both become ordinal 0x80;
        // a quoted class, or one not in kClassOrdinals, is stored and written as a string.
        std::string upper = t[1].text;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        const auto* known = std::find_if(std::begin(kClassOrdinals), std::end(kClassOrdinals),
                                         [&](const auto& entry) { return entry.first == upper; });
        if (t[1].kind == Token::Word && known != std::end(kClassOrdinals)) {
            item.classOrdinal = known->second;
        } else {
            item.className = lines_.wide(t[1].text);
        }
        item.text = text(t[2]);
        // The literal -1 is taken before value() because value() allows only 0 and up; cast to
        // DWORD it becomes 0xFFFFFFFF. Other ids may be numbers or names from kNames such as IDOK.
        item.id = static_cast<DWORD>(t[3].text == "-1" ? -1 : value(t[3], 0, 0xFFFFFFFFLL));
        const auto r = rect(t, 4);
        item.x = r[0];
        item.y = r[1];
        item.cx = r[2];
        item.cy = r[3];
        std::size_t at = 8;
        // Controls are children and visible, as in every dialog template.
        item.style = WS_CHILD | WS_VISIBLE;
        // The style list is optional: when the token after the rect is already 'exstyle', only
        // extended styles follow. flags() moves at past what it consumed.
        if (at < t.size() && t[at].text != "exstyle") {
            item.style |= flags(t, at);
        }
        // Example: '... WS_TABSTOP exstyle WS_EX_CLIENTEDGE' gives style WS_CHILD | WS_VISIBLE |
        // WS_TABSTOP and exStyle WS_EX_CLIENTEDGE.
        if (at < t.size() && t[at].kind == Token::Word && t[at].text == "exstyle") {
            ++at;
            item.exStyle = flags(t, at);
        }
        // Anything left over, such as a second exstyle clause, is reported as unexpected.
        end(t, at);
        dialog_.items.push_back(std::move(item));
    }

    // <flag> ['|' <flag>]...
    DWORD flags(const std::vector<Token>& t, std::size_t& at) {
        // Reads a value, then keeps going while the next token is a bar, OR-ing each value into
        // result. 'WS_GROUP | WS_TABSTOP' consumes three tokens; a leading bar, an empty list or a
        // trailing bar fails, because a value is required after each bar.
        long long result = 0;
        for (;;) {
            if (at >= t.size() || t[at].kind == Token::Bar) {
                lines_.fail("a flag name or number is missing");
            }
            result |= value(t[at], 0, 0xFFFFFFFFLL);
            ++at;
            if (at >= t.size() || t[at].kind != Token::Bar) {
                return static_cast<DWORD>(result);
            }
            ++at;
        }
    }

    // A word starting with a letter or underscore is a flag name and must be in kNames, and its
    // value bypasses low and high. Anything else, such as 0x10 or 12, goes to lines_.number with
    // those bounds.
    long long value(const Token& token, long long low, long long high) {
        if (token.kind == Token::Word && !token.text.empty() &&
            (std::isalpha(static_cast<unsigned char>(token.text[0])) || token.text[0] == '_')) {
            const auto* found = std::find_if(std::begin(kNames), std::end(kNames),
                                             [&](const auto& entry) { return entry.first == token.text; });
            if (found == std::end(kNames)) {
                lines_.fail("unknown name '" + token.text + "'");
            }
            return found->second;
        }
        return lines_.number(token, low, high);
    }

    // x and y may be negative; cx and cy run from 0 to kShortMax. The caller guarantees four
    // tokens from at.
    std::array<short, 4> rect(const std::vector<Token>& t, std::size_t at) {
        std::array<short, 4> r{};
        for (std::size_t i = 0; i < 4; ++i) {
            r[i] = static_cast<short>(lines_.number(t[at + i], i < 2 ? kShortMin : 0, kShortMax));
        }
        return r;
    }

    // Only a quoted token counts as text, so an unquoted caption fails.
    std::wstring text(const Token& token) {
        if (token.kind != Token::Text) {
            lines_.fail("expected \"text\", found '" + token.text + "'");
        }
        return lines_.wide(token.text);
    }

    // expected counts the keyword too; 2 is reported as 'takes 1 value(s)'.
    void count(const std::vector<Token>& t, std::size_t expected) {
        if (t.size() != expected) {
            lines_.fail("'" + t[0].text + "' takes " + std::to_string(expected - 1) + " value(s)");
        }
    }
    void end(const std::vector<Token>& t, std::size_t at) {
        if (at != t.size()) {
            lines_.fail("unexpected '" + t[at].text + "'");
        }
    }
    void once(bool seen, const std::string& keyword) {
        if (seen) {
            lines_.fail("'" + keyword + "' given twice");
        }
    }

    SourceLines lines_;
    Dialog dialog_;
};

// put() appends the bytes of a value as they lie in memory, in the machine's byte order; take()
// hands the buffer over and leaves the Writer empty.
class Writer {
public:
    template <typename T>
    void put(T value) {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof value);
    }
    // Writes UTF-16 units and a terminating zero; an empty string is a single zero unit, which for
    // the menu and class fields means no menu and the default dialog class.
    void putString(const std::wstring& s) {
        for (wchar_t c : s) {
            put<WCHAR>(c);
        }
        put<WCHAR>(0);
    }
    // Pads with zero bytes to the next multiple of four, since each control record must start on a
    // DWORD boundary.
    void align() {
        while (bytes_.size() % sizeof(DWORD) != 0) {
            bytes_.push_back(0);
        }
    }
    std::vector<unsigned char> take() { return std::move(bytes_); }

private:
    std::vector<unsigned char> bytes_;
};

// Needs d.style and d.rect set, as parse() ensures. Only the control records are aligned; the
// header fields and font block follow each other unpadded.
std::vector<unsigned char> Write(const Dialog& d) {
    Writer w;
    const bool hasFont = d.pointSize.has_value();
    w.put<WORD>(1);      // version
    w.put<WORD>(0xFFFF); // extended
    w.put<DWORD>(d.helpId);
    w.put<DWORD>(d.exStyle);
    // DS_SETFONT is added whenever a font statement was given, because the dialog manager reads
    // the point size, weight, italic, charset and face only when it is set; without a font none of
    // them are written.
    w.put<DWORD>(*d.style | (hasFont ? DS_SETFONT : 0));
    // A WORD count; Compile refuses more than 0xFFFF items before this cast.
    w.put<WORD>(static_cast<WORD>(d.items.size()));
    for (short v : *d.rect) {
        w.put<short>(v);
    }
    w.putString(L""); // no menu
    w.putString(d.windowClass);
    w.putString(d.caption);
    if (hasFont) {
        w.put<WORD>(*d.pointSize);
        w.put<WORD>(d.weight);
        w.put<BYTE>(d.italic);
        w.put<BYTE>(d.charset);
        w.putString(d.face);
    }
    for (const Item& item : d.items) {
        w.align();
        w.put<DWORD>(item.helpId);
        w.put<DWORD>(item.exStyle);
        w.put<DWORD>(item.style);
        w.put<short>(item.x);
        w.put<short>(item.y);
        w.put<short>(item.cx);
        w.put<short>(item.cy);
        w.put<DWORD>(item.id);
        // An ordinal is written as 0xFFFF followed by the ordinal, e.g. 0xFFFF 0x82 for STATIC.
        if (item.classOrdinal != 0) {
            w.put<WCHAR>(static_cast<WCHAR>(0xFFFF));
            w.put<WCHAR>(static_cast<WCHAR>(item.classOrdinal));
        } else {
            w.putString(item.className);
        }
        w.putString(item.text);
        w.put<WORD>(0); // no creation data
    }
    return w.take();
}

} // namespace

// Parsing finishes before anything is written; the control-count check sits here because only the
// template's 16-bit count field limits it.
std::vector<unsigned char> DialogCompiler::Compile(std::string_view content, const std::string& source) {
    Dialog dialog = Parser(content, source).parse();
    if (dialog.items.size() > 0xFFFF) {
        throw ResourceError(source, 0, "more controls than a template can hold");
    }
    return Write(dialog);
}

} // namespace kvrc
