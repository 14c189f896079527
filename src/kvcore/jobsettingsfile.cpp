/*
 * Saves and restores the current settings of a data model as text, one "path = value" line per
 * setting. Serialize walks the setting tree depth first, spelling nested members as "/name" steps
 * and list items as "[index]" steps, and puts "?" before values that are not specified. Apply
 * requires a version line, then hands each later line to applyLine, which resolves the path,
 * decodes the value by feature kind and writes it through the engine. A bad line is recorded in
 * the report and the remaining lines still apply.
 */
#include "kvcore/jobsettingsfile.h"

#include "engine.h"
#include "kvcore/datamodelexception.h"
#include "kvutil/simplefile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

namespace kvcore {

namespace {

using detail::Engine;
using detail::Group;
using detail::Scalar;
using detail::Setting;

constexpr char kHeader[] = "# job settings\n";

// Converts to UTF-8 and escapes quote, backslash and line-control characters, so a value stays on
// one line and unquote can reverse it; a"b becomes "a\"b".
std::string quote(const std::wstring& text) {
    std::string utf8 = CKString(text).ToUtf8();
    std::string out = "\"";
    for (char ch : utf8) {
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += ch;
        }
    }
    return out + '"';
}

// Fails on a missing outer quote, a bare quote inside or an unknown escape, and leaves result
// untouched when it fails.
bool unquote(std::string_view text, std::wstring& result) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        return false;
    }
    std::string out;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        char ch = text[i];
        if (ch == '"') {
            return false;
        }
        if (ch != '\\') {
            out += ch;
            continue;
        }
        // Fails when the escaped character would be the closing quote, as in "a\".
        if (++i + 1 > text.size() - 1) {
            return false;
        }
        switch (text[i]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        default: return false;
        }
    }
    result = CKString::FromUtf8(out).str();
    return true;
}

// Succeeds only when the whole text is one number that fits T; "", "12x" and "+3" fail.
template <class T>
bool parseNumber(std::string_view text, T& value) {
    if (text.empty()) {
        return false;
    }
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Strips spaces, tabs and carriage returns, so CRLF lines parse like LF ones.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Uses the name only when it is non-empty and free of the characters the line syntax uses;
// otherwise writes "#" and the id, which parsePath reads back.
std::string featureName(const FeatureDefinition& def) {
    const bool plain = !def.name.empty() && def.name.find_first_of("/[]=?# \t\"") == std::string::npos;
    return plain ? def.name : "#" + std::to_string(def.id);
}

std::string encodeValue(const Setting& setting) {
    const FeatureDefinition& def = *setting.def;
    const Scalar& value = setting.value;
    switch (def.kind) {
    case FeatureKind::Option: {
        if (value.number == DataModelIds::kNoValue) {
            return "none";
        }
        // Writing only the name would lose the text (a user-defined value or an attached display
        // string), so number and text are written: 12 with text Thick gives @12 "Thick".
        if (!value.text.empty()) {
            return "@" + std::to_string(value.number) + " " + quote(value.text);
        }
        for (const ValueDefinition& candidate : def.values) {
            if (candidate.id == value.number) {
                return candidate.name;
            }
        }
        // The number matches none of the definition's values, so it is written raw.
        return "@" + std::to_string(value.number);
    }
    case FeatureKind::Boolean: return value.number ? "true" : "false";
    case FeatureKind::Integer: return std::to_string(value.number);
    case FeatureKind::Range: return std::to_string(value.number) + ".." + std::to_string(value.rangeEnd);
    // Dimensions are micrometers: 210 mm is written 210000um.
    case FeatureKind::Dimension: return std::to_string(value.number) + "um";
    case FeatureKind::String: return quote(value.text);
    // Two lowercase hex digits per byte: {1, 171} becomes 0x01ab.
    case FeatureKind::Bytes: {
        static const char digits[] = "0123456789abcdef";
        std::string out = "0x";
        for (unsigned char byte : value.bytes) {
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
        return out;
    }
    // Members get lines of their own, so a list of features writes only a marker and a list of
    // values only its item count.
    case FeatureKind::ListOfFeatures: return "{}";
    case FeatureKind::ListOfValues: return "[" + std::to_string(setting.items.size()) + "]";
    }
    return {};
}

bool hasPlainItems(const FeatureDefinition& def) {
    return def.kind == FeatureKind::ListOfValues && def.memberFeatures.empty();
}

// A setting's line comes before its members' and items' lines; applyLine relies on this, since a
// list's "[n]" line creates the items that the following "[i]" lines address. Plain items (a list
// of values without member features) hold one setting, written at "path[i]" itself.
void writeSetting(const Setting& setting, const std::string& path, std::ostringstream& out) {
    out << (setting.value.specified ? "" : "?") << path << " = " << encodeValue(setting) << '\n';
    if (setting.members) {
        for (const Setting& member : setting.members->settings) {
            writeSetting(member, path + "/" + featureName(*member.def), out);
        }
    }
    for (std::size_t i = 0; i < setting.items.size(); ++i) {
        const std::string item = path + "[" + std::to_string(i) + "]";
        if (hasPlainItems(*setting.def)) {
            writeSetting(setting.items[i]->settings.front(), item, out);
            continue;
        }
        for (const Setting& member : setting.items[i]->settings) {
            writeSetting(member, item + "/" + featureName(*member.def), out);
        }
    }
}

struct LineError {
    std::string message;
};

// Splits at '/' into steps of feature id and optional item index: "tray[2]/media" gives tray with
// item 2, then media with none. A segment is a feature name, or "#" with an id the engine has a
// definition for.
std::vector<ContextStep> parsePath(const Engine& engine, std::string_view path) {
    std::vector<ContextStep> steps;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        int item = ListOfValuesItemId::kNoItem;
        if (const std::size_t open = segment.find('['); open != std::string_view::npos) {
            // Rejects "tray[]", "tray[-1]" and "tray[2".
            if (segment.back() != ']' || !parseNumber(segment.substr(open + 1, segment.size() - open - 2), item) ||
                item < 0) {
                throw LineError{"bad item index in '" + std::string(segment) + "'"};
            }
            segment = segment.substr(0, open);
        }
        int feature = 0;
        if (!segment.empty() && segment.front() == '#') {
            if (!parseNumber(segment.substr(1), feature) || !engine.definition(feature)) {
                feature = 0;
            }
        } else {
            feature = engine.tree().featureByName(std::string(segment));
        }
        if (feature == 0) {
            throw LineError{"unknown feature '" + std::string(segment) + "'"};
        }
        steps.push_back({feature, item});
    }
    if (steps.empty()) {
        throw LineError{"no feature named"};
    }
    return steps;
}

// Starts from the current scalar so unmentioned fields are kept, and clears its text so only a
// quoted text after "@" attaches one.
Scalar decodeOption(const Setting& setting, std::string_view text) {
    const FeatureDefinition& def = *setting.def;
    Scalar value = setting.value;
    value.text.clear();
    if (text == "none") {
        value.number = DataModelIds::kNoValue;
        return value;
    }
    if (text.front() == '@') {
        const std::size_t space = text.find(' ');
        long long number = 0;
        if (!parseNumber(text.substr(1, space == std::string_view::npos ? text.npos : space - 1), number)) {
            throw LineError{"bad value number in '" + std::string(text) + "'"};
        }
        value.number = number;
        if (space != std::string_view::npos && !unquote(trim(text.substr(space + 1)), value.text)) {
            throw LineError{"bad text in '" + std::string(text) + "'"};
        }
        // A number outside the definition is still accepted when the feature takes user-defined
        // values, the number is at least kFirstUserDefinedValue and a non-empty text came with it.
        const bool userDefined = def.supportsUserDefinedValues && number >= DataModelIds::kFirstUserDefinedValue;
        const bool defined = std::any_of(def.values.begin(), def.values.end(),
                                         [number](const ValueDefinition& v) { return v.id == number; });
        if (!(userDefined && !value.text.empty()) && !defined) {
            throw LineError{"feature '" + def.name + "' has no value " + std::to_string(number)};
        }
        return value;
    }
    for (const ValueDefinition& candidate : def.values) {
        if (candidate.name == text) {
            value.number = candidate.id;
            return value;
        }
    }
    throw LineError{"feature '" + def.name + "' has no value '" + std::string(text) + "'"};
}

// Copies the setting's current scalar and replaces only what the text gives, by feature kind;
// malformed text throws a LineError naming the value and the feature.
Scalar decode(const Setting& setting, std::string_view text) {
    Scalar value = setting.value;
    const auto bad = [&]() {
        return LineError{"bad value '" + std::string(text) + "' for '" + setting.def->name + "'"};
    };
    switch (setting.def->kind) {
    case FeatureKind::Option:
        // decodeOption reads text.front(), so empty text must be stopped here.
        if (text.empty()) {
            throw bad();
        }
        return decodeOption(setting, text);
    case FeatureKind::Boolean:
        if (text != "true" && text != "false") {
            throw bad();
        }
        value.number = text == "true" ? 1 : 0;
        return value;
    case FeatureKind::Integer:
        if (!parseNumber(text, value.number)) {
            throw bad();
        }
        return value;
    case FeatureKind::Range: {
        const std::size_t dots = text.find("..");
        if (dots == std::string_view::npos || !parseNumber(text.substr(0, dots), value.number) ||
            !parseNumber(text.substr(dots + 2), value.rangeEnd)) {
            throw bad();
        }
        return value;
    }
    case FeatureKind::Dimension:
        if (text.size() < 3 || text.substr(text.size() - 2) != "um" ||
            !parseNumber(text.substr(0, text.size() - 2), value.number)) {
            throw bad();
        }
        return value;
    case FeatureKind::String:
        if (!unquote(text, value.text)) {
            throw bad();
        }
        return value;
    case FeatureKind::Bytes: {
        // Counting "0x", an even length means the hex digits come in pairs; "0x" alone gives no
        // bytes.
        if (text.size() < 2 || text.substr(0, 2) != "0x" || text.size() % 2 != 0) {
            throw bad();
        }
        value.bytes.clear();
        for (std::size_t i = 2; i < text.size(); i += 2) {
            unsigned int byte = 0;
            auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
            if (error != std::errc() || end != text.data() + i + 2) {
                throw bad();
            }
            value.bytes.push_back(static_cast<unsigned char>(byte));
        }
        return value;
    }
    case FeatureKind::ListOfFeatures:
        if (text != "{}") {
            throw bad();
        }
        return value;
    case FeatureKind::ListOfValues: {
        long long count = 0;
        // The count is limited to 0..100000 so a damaged file cannot request an unbounded number
        // of items.
        if (text.size() < 3 || text.front() != '[' || text.back() != ']' ||
            !parseNumber(text.substr(1, text.size() - 2), count) || count < 0 || count > 100000) {
            throw bad();
        }
        value.number = count; // item count, applied by the caller
        return value;
    }
    }
    throw bad();
}

// Apply passes only trimmed, non-empty lines, so line.front() has a character to read.
void applyLine(Engine& engine, std::string_view line) {
    bool specified = true;
    if (line.front() == '?') {
        specified = false;
        line.remove_prefix(1);
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        throw LineError{"expected <feature> = <value>"};
    }
    const std::string_view pathText = trim(line.substr(0, equals));
    const std::string_view valueText = trim(line.substr(equals + 1));
    FeatureIdWithContext path = FeatureIdWithContext::FromSteps(parsePath(engine, pathText));
    Setting* setting = engine.resolve(DataModelIds::kCurrentSettings, path);
    if (!setting) {
        throw LineError{"no setting '" + std::string(pathText) + "' in this product"};
    }
    Scalar value = decode(*setting, valueText);
    value.specified = specified;
    // Here the decoded number is the wanted item count, not a value: the stored number is put
    // back, and items are deleted from the end or created until the count matches, so "[3]" on a
    // five-item list deletes items 4 and 3.
    if (setting->def->kind == FeatureKind::ListOfValues) {
        const auto wanted = static_cast<std::size_t>(value.number);
        value.number = setting->value.number;
        while (setting->items.size() > wanted) {
            engine.deleteItem(*setting, static_cast<int>(setting->items.size()) - 1);
        }
        while (setting->items.size() < wanted) {
            engine.createItem(*setting);
        }
    }
    engine.write(*setting, std::move(value), false);
}

} // namespace

std::string JobSettingsFile::Serialize(DataModel& model) {
    std::ostringstream out;
    out << kHeader << "version " << kVersion << '\n';
    for (const Setting& setting : detail::EngineOf(model).tree().root(DataModelIds::kCurrentSettings).settings) {
        writeSetting(setting, featureName(*setting.def), out);
    }
    return out.str();
}

// Lines are kept as views into content, which must outlive the call. Blank and '#' lines are
// skipped; the first other line must read "version N" with 1 <= N <= kVersion, or
// ExceptionJobSettingsFile is thrown.
JobSettingsLoadReport JobSettingsFile::Apply(DataModel& model, std::string_view content) {
    std::vector<std::pair<int, std::string_view>> lines;
    int number = 0;
    bool versioned = false;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = trim(content.substr(0, end));
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        // Every line counts, blanks and comments too, so reported numbers match the file.
        ++number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (versioned) {
            lines.emplace_back(number, line);
            continue;
        }
        int version = 0;
        if (line.substr(0, 8) != "version " || !parseNumber(trim(line.substr(8)), version) || version < 1) {
            KV_THROW(ExceptionJobSettingsFile, number, L"not a job-settings file: the version line is missing");
        }
        if (version > kVersion) {
            KV_THROW(ExceptionJobSettingsFile, version, L"job-settings file of a newer version");
        }
        versioned = true;
    }
    if (!versioned) {
        KV_THROW(ExceptionJobSettingsFile, 0, L"not a job-settings file: the version line is missing");
    }

    JobSettingsLoadReport report;
    Engine& engine = detail::EngineOf(model);
    // All lines run inside one engine.change call; a LineError or KorvanException becomes "line N:
    // message" and the next line still applies, while any other exception leaves the loop.
    engine.change([&] {
        for (const auto& [lineNumber, line] : lines) {
            try {
                applyLine(engine, line);
            } catch (const LineError& error) {
                report.problems.push_back("line " + std::to_string(lineNumber) + ": " + error.message);
            } catch (const KorvanException& error) {
                report.problems.push_back("line " + std::to_string(lineNumber) + ": " + error.GetMessage().ToUtf8());
            }
        }
    });
    return report;
}

void JobSettingsFile::Save(DataModel& model, const std::filesystem::path& file) {
    SimpleFile::WriteAll(file, Serialize(model));
}

JobSettingsLoadReport JobSettingsFile::Load(DataModel& model, const std::filesystem::path& file) {
    return Apply(model, SimpleFile::ReadAll(file));
}

} // namespace kvcore
