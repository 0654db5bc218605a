/*
 * Keeps sections of named texts in memory and in one INI file. open() takes the lock before it
 * reads, so that the read and the later write fall under the same lock. Writes alter sections_ and
 * set dirty_; changes reach the disk when release() or the destructor writes the whole store back,
 * and a change made after release() is not saved. read() yields a store that holds no lock and
 * refuses writes. Names are compared without regard to ASCII case throughout.
 */
#include "launcher/core/settings/settings.h"

#include "common/atomic_replace.h"
#include "common/files.h"
#include "common/text.h"
#include "launcher/core/settings/ini_text.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace fs = std::filesystem;

namespace launcher::core::settings {
namespace {

// Makes the keys of the maps. It must fold just as sameName() compares, or a map and a linear
// search would disagree on whether a name exists.
std::string foldedName(std::string_view name) {
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(), common::asciiLower);
    return out;
}

bool sameName(std::string_view a, std::string_view b) {
    return common::equalsIgnoringAsciiCase(a, b);
}

// The carriage return goes too, so that it does not end up in the values of a file with Windows
// line ends.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

[[noreturn]] void fail(const fs::path& file, const std::string& what, int error) {
    throw SettingsError("Cannot write settings file " + file.string() + ": " + what +
                        (error ? std::string(" (") + std::strerror(error) + ")" : std::string()));
}

// A store kept as a link (dotfile managers keep them so) is written through: the file it
// names changes and the link stays.
fs::path writtenThrough(const fs::path& file) {
    // symlink_status() looks at the link itself, where status() would follow it. If the target
    // cannot be worked out, the path is used as given.
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(file, ec)))
        return file;
    fs::path target = fs::weakly_canonical(file, ec);
    return ec ? file : target;
}

// A crash at any point leaves either the old or the new file, never a torn one.
void replaceAtomically(const fs::path& link, const std::string& bytes) {
    const fs::path file = writtenThrough(link);
    // A store that open() would refuse is never written: the records in it could not be
    // read back, nor the files they name uninstalled.
    if (bytes.size() > SettingsStore::kFileLimit)
        throw SettingsError("Cannot write settings file " + file.string() + ": it would hold " +
                            std::to_string(bytes.size()) + " bytes, more than the " +
                            std::to_string(SettingsStore::kFileLimit / (1024 * 1024)) +
                            " MiB it may be read back with; nothing was changed");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        fail(file.parent_path(), "cannot create the folder", ec.value());
    switch (common::FileOutcome outcome = common::replaceFileAtomically(file, bytes); outcome.failed) {
    case common::FileStep::none:
        return;
    case common::FileStep::createTemporary:
        fail(file, "cannot create a temporary file", outcome.error.value());
    case common::FileStep::write:
        fail(file, "write failed", outcome.error.value());
    case common::FileStep::flush:
        fail(file, "cannot flush", outcome.error.value());
    case common::FileStep::close:
        fail(file, "cannot close", outcome.error.value());
    default: // the rename, the last step
        fail(file, "cannot replace", outcome.error.value());
    }
}

} // namespace

namespace ini {

std::vector<SettingsStore::Section> parse(std::string_view bytes) {
    // A file without the mark was written before the store was UTF-8: its bytes are the texts.
    const TextEncoding encoding = bytes.starts_with(kUtf8Mark) ? TextEncoding::utf8 : TextEncoding::bytes;
    std::vector<SettingsStore::Section> sections;
    // Points into `sections`, whose elements may move when one is added; each header sets it anew,
    // so no old pointer is used after that.
    SettingsStore::Section* current = nullptr;
    std::unordered_map<std::string, size_t> positions;
    // A header that appears twice, in whatever case, leads back to the first section, so the
    // values of both are merged.
    auto sectionNamed = [&](const std::string& name) {
        for (auto& s : sections)
            if (sameName(s.name, name))
                return &s;
        sections.push_back({name, {}});
        return &sections.back();
    };
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        std::string_view line = trim(bytes.substr(0, end));
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // A cut-off header ("[Tit") opens nothing: its values cannot be placed.
            current = line.back() == ']' ? sectionNamed(unescape(line.substr(1, line.size() - 2), encoding))
                                         : nullptr;
            // Names already in the section, so that a large section reads in linear time.
            positions.clear();
            for (size_t i = 0; current && i < current->values.size(); ++i)
                positions.emplace(foldedName(current->values[i].name), i);
            continue;
        }
        // The split comes before unescaping, so an '=' inside a name, written "\x3D", is not taken
        // for the separator.
        size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos)
            continue;
        std::string name = unescape(trim(line.substr(0, eq)), encoding);
        std::string text = unescape(trim(line.substr(eq + 1)), encoding);
        // The last text wins, while the first spelling and position stay: "a=1" followed by "A=2"
        // leaves one value named "a" with the text "2".
        auto [at, added] = positions.try_emplace(foldedName(name), current->values.size());
        if (!added)
            current->values[at->second].text = std::move(text);
        else
            current->values.push_back({std::move(name), std::move(text)});
    }
    return sections;
}

std::string serialize(const std::vector<SettingsStore::Section>& sections) {
    std::string out;
    for (const auto& section : sections) {
        // The mark goes out with the first section and a blank line before each later one. Without
        // sections the result is empty and has no mark.
        out += out.empty() ? std::string(kUtf8Mark) : std::string("\n");
        out += '[' + escape(section.name, "[]") + "]\n";
        // In a name, '=' would end it early, and a leading '[', ';' or '#' would turn the line
        // into a header or a comment. The text needs none of them escaped, as parse() splits at
        // the first '='.
        for (const auto& value : section.values)
            out += escape(value.name, "=[;#") + '=' + escape(value.text, "") + '\n';
    }
    return out;
}

} // namespace ini

fs::path SettingsStore::defaultFileFor(std::string_view configHome, std::string_view home,
                                       const fs::path& currentFolder) {
    // Joined below, an absolute base replaces currentFolder and a relative one lands under it.
    // With no configHome and the home "/home/u", the base is "/home/u/.config".
    fs::path base = !configHome.empty() ? fs::path(configHome)
                                        : fs::path(home.empty() ? std::string_view(".") : home) / ".config";
    return (currentFolder / base / "Corvantis" / "Grimvale.ini").lexically_normal();
}

SettingsStore::SettingsStore(fs::path file, StoreLock lock)
    : file_(std::move(file)), lock_(std::move(lock)) {}

SettingsStore::SettingsStore(SettingsStore&& other) noexcept
    : file_(std::move(other.file_)), lock_(std::move(other.lock_)), sections_(std::move(other.sections_)),
      valueIndex_(std::move(other.valueIndex_)), dirty_(other.dirty_), released_(other.released_),
      readOnly_(other.readOnly_) {
    // The store moved from must not write in its destructor: the lock and the contents now belong
    // to the new one.
    other.released_ = true;
    other.dirty_ = false;
}

SettingsStore SettingsStore::read(const fs::path& file) {
    SettingsStore store(file, StoreLock());
    store.readOnly_ = true;
    // Makes release() and the destructor do nothing, as this store has no lock to write under.
    store.released_ = true;
    common::FileBytes content = common::readWholeFile(file, kFileLimit);
    if (content) {
        store.sections_ = ini::parse(content.bytes);
    } else if (content.failure == common::ReadFailure::missing) {
        // open() looks at the file again, so contents that appeared since the failed read are
        // taken and not overwritten.
        SettingsStore created = open(file); // a read creates the store too, under the lock
        store.sections_ = created.sections_;
        created.release();
    } else {
        throw SettingsError("Cannot read settings file " + file.string() + ": " +
                            common::describe(content, kFileLimit));
    }
    return store;
}

void SettingsStore::requireWritable() const {
    if (readOnly_)
        throw std::logic_error("the settings store was read without its lock: " + file_.string());
}

SettingsStore SettingsStore::open(const fs::path& file) {
    SettingsStore store(file, StoreLock(file));
    common::FileBytes content = common::readWholeFile(file, kFileLimit);
    if (content) {
        store.sections_ = ini::parse(content.bytes);
    } else if (content.failure == common::ReadFailure::missing) {
        // Opening creates the store, as opening a registry key does.
        replaceAtomically(file, {});
    } else {
        // Taking it for empty would replace every record in it at the next write.
        throw SettingsError("Cannot read settings file " + file.string() + ": " +
                            common::describe(content, kFileLimit));
    }
    return store;
}

SettingsStore::~SettingsStore() {
    if (released_ || !dirty_)
        return;
    // An exception leaving a destructor would end the program. A caller that must know whether the
    // write succeeded calls release() first, which lets the error through.
    try {
        replaceAtomically(file_, ini::serialize(sections_));
    } catch (const SettingsError&) {
    }
}

SettingsStore::Section* SettingsStore::findSection(std::string_view name) {
    for (auto& s : sections_)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

const SettingsStore::Section* SettingsStore::findSection(std::string_view name) const {
    return const_cast<SettingsStore*>(this)->findSection(name);
}

std::string SettingsStore::readString(std::string_view section, std::string_view name,
                                      std::string_view fallback) const {
    if (const Section* s = findSection(section))
        for (const auto& v : s->values)
            if (sameName(v.name, name))
                return v.text;
    return std::string(fallback);
}

// Builds a section's index on first use and returns the same one later, which spares repeated
// writes a scan of the values. The key is the section's name and not its address, so the index
// survives sections_ moving its elements. Whoever adds or removes values must keep it in step.
std::unordered_map<std::string, size_t>& SettingsStore::valuePositions(const Section& section) {
    auto [index, made] = valueIndex_.try_emplace(foldedName(section.name));
    if (made)
        for (size_t i = 0; i < section.values.size(); ++i)
            index->second.emplace(foldedName(section.values[i].name), i);
    return index->second;
}

void SettingsStore::writeString(std::string_view section, std::string_view name, std::string_view text) {
    requireWritable();
    Section* s = findSection(section);
    if (!s) {
        sections_.push_back({std::string(section), {}});
        s = &sections_.back();
    }
    // One lookup finds the name or, if it is new, records the position that the push_back below
    // gives it: with three values stored, the new one gets 3.
    auto [at, added] = valuePositions(*s).try_emplace(foldedName(name), s->values.size());
    if (added) {
        s->values.push_back({std::string(name), std::string(text)});
        dirty_ = true;
    } else if (Value& v = s->values[at->second]; v.text != text) {
        // Storing what is already there changes nothing, and costs no write.
        v.text = std::string(text);
        dirty_ = true;
    }
}

void SettingsStore::deleteSection(std::string_view section) {
    requireWritable();
    auto before = sections_.size();
    // An index left behind would hold positions of the deleted values, and a section created again
    // under this name would be accessed past its end.
    valueIndex_.erase(foldedName(section));
    std::erase_if(sections_, [&](const Section& s) { return sameName(s.name, section); });
    // Deleting a section that is not there leaves the flag as it was and causes no write.
    dirty_ = dirty_ || sections_.size() != before;
}

void SettingsStore::release() {
    if (released_)
        return;
    // Both flags change before the write, so that if it throws the destructor does not try again.
    // The lock, moved to a local, is held until the function ends, and the write still happens
    // under it.
    released_ = true;
    const bool wasDirty = dirty_;
    dirty_ = false;
    StoreLock lock = std::move(lock_); // let go even when the write throws
    if (wasDirty)
        replaceAtomically(file_, ini::serialize(sections_));
}

} // namespace launcher::core::settings
