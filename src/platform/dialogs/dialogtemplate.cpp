/*
 * Parses an in-memory dialog template, classic or extended, into a DialogTemplate and its items. A
 * Reader walks the bytes with a running offset. parse reads the header, then the menu, class and
 * title, then the optional font block, and then calls ReadItem once for each declared item. If any
 * string runs past kMaxTemplateString units, the whole parse answers nullopt. ItemClassName turns
 * an item's class ordinal into the class name used to create it.
 */
#include "../dialogs/dialogtemplate.h"

#include <cstring>

namespace platform::detail {

namespace {

// Longest string accepted inside a template; beyond it the template is treated as corrupt.
constexpr size_t kMaxTemplateString = 4096;

// A forward-only cursor over template bytes; it does no length checks of its own, so it reads only
// as far as the template's own fields say.
class Reader {
public:
    explicit Reader(const void* data) : base_(static_cast<const BYTE*>(data)) {}

    // Copies through memcpy, so unaligned fields inside the template can be read.
    template <typename T>
    T read() {
        T value;
        std::memcpy(&value, base_ + offset_, sizeof value);
        offset_ += sizeof value;
        return value;
    }

    // Answers false when no terminator appears within kMaxTemplateString units, which makes the
    // caller reject the template.
    bool readString(std::wstring& out) {
        out.clear();
        for (size_t n = 0; n < kMaxTemplateString; ++n) {
            const auto unit = read<WCHAR>();
            if (unit == L'\0') {
                return true;
            }
            out += unit;
        }
        return false;
    }

    // Peeks at the first unit without moving the cursor. 0xFFFF means an ordinal word follows.
    // Anything else is read as a string, so a lone terminator leaves both name and ordinal empty.
    bool readNameOrOrdinal(NameOrOrdinal& out) {
        WCHAR first;
        std::memcpy(&first, base_ + offset_, sizeof first);
        if (static_cast<unsigned>(first) == 0xFFFF) {
            offset_ += sizeof(WCHAR);
            out.ordinal = static_cast<WORD>(read<WCHAR>());
            return true;
        }
        return readString(out.name);
    }

    // Rounds the offset up to a multiple of the boundary, e.g. offset 13 with boundary 4 gives (13
    // + 3) / 4 * 4 = 16.
    void alignTo(size_t boundary) { offset_ = (offset_ + boundary - 1) / boundary * boundary; }
    void skip(size_t bytes) { offset_ += bytes; }
    const BYTE* here() const { return base_ + offset_; }

private:
    const BYTE* base_;
    size_t offset_ = 0;
};

// Each item starts on a DWORD boundary. The extended layout leads with helpId and swaps the order
// of style and exStyle.
bool ReadItem(Reader& r, bool extended, DialogItemTemplate& item) {
    r.alignTo(sizeof(DWORD));
    if (extended) {
        item.helpId = r.read<DWORD>();
        item.exStyle = r.read<DWORD>();
        item.style = r.read<DWORD>();
    } else {
        item.style = r.read<DWORD>();
        item.exStyle = r.read<DWORD>();
    }
    item.x = r.read<short>();
    item.y = r.read<short>();
    item.cx = r.read<short>();
    item.cy = r.read<short>();
    // Extended items carry a 32-bit id; classic ones carry a 16-bit id.
    item.id = extended ? r.read<DWORD>() : r.read<WORD>();
    if (!r.readNameOrOrdinal(item.windowClass) || !r.readNameOrOrdinal(item.text)) {
        return false;
    }
    // A word count of trailing creation bytes, copied verbatim and then skipped.
    const auto extra = r.read<WORD>();
    item.creationData.assign(r.here(), r.here() + extra);
    r.skip(extra);
    return true;
}

} // namespace

std::optional<DialogTemplate> DialogTemplate::parse(const void* data) {
    if (!data) {
        return std::nullopt;
    }
    Reader r(data);
    DialogTemplate t;
    WORD version;
    WORD signature;
    std::memcpy(&version, data, sizeof version);
    std::memcpy(&signature, static_cast<const BYTE*>(data) + sizeof version, sizeof signature);
    // Extended templates open with version 1 and signature 0xFFFF; any other pair is read as a
    // classic header starting with style.
    t.extended = version == 1 && signature == 0xFFFF;
    WORD count = 0;
    if (t.extended) {
        r.skip(2 * sizeof(WORD));
        t.helpId = r.read<DWORD>();
        t.exStyle = r.read<DWORD>();
        t.style = r.read<DWORD>();
    } else {
        t.style = r.read<DWORD>();
        t.exStyle = r.read<DWORD>();
    }
    count = r.read<WORD>();
    t.x = r.read<short>();
    t.y = r.read<short>();
    t.cx = r.read<short>();
    t.cy = r.read<short>();
    if (!r.readNameOrOrdinal(t.menu) || !r.readNameOrOrdinal(t.windowClass) || !r.readString(t.title)) {
        return std::nullopt;
    }
    // The font block exists only when DS_SETFONT is set; weight, italic and character set appear
    // only in the extended layout.
    if (t.style & DS_SETFONT) {
        t.pointSize = r.read<WORD>();
        if (t.extended) {
            t.weight = r.read<WORD>();
            t.italic = r.read<BYTE>() != 0;
            r.skip(1); // character set
        }
        if (!r.readString(t.face)) {
            return std::nullopt;
        }
    }
    // Items are sized from the header count before reading, and the first malformed item fails the
    // whole template.
    t.items.resize(count);
    for (DialogItemTemplate& item : t.items) {
        if (!ReadItem(r, t.extended, item)) {
            return std::nullopt;
        }
    }
    return t;
}

// Ordinal 0 means the class was given by name. 0x80 to 0x85 map to the predefined classes, and any
// other ordinal becomes "#" plus its decimal value, e.g. 0x86 gives "#134".
std::wstring ItemClassName(const NameOrOrdinal& cls) {
    switch (cls.ordinal) {
    case 0: return cls.name;
    case 0x80: return L"Button";
    case 0x81: return L"Edit";
    case 0x82: return L"Static";
    case 0x83: return L"ListBox";
    case 0x84: return L"ScrollBar";
    case 0x85: return L"ComboBox";
    default: return L"#" + std::to_wstring(cls.ordinal);
    }
}

} // namespace platform::detail
