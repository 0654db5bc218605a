#pragma once

#include "launcher/core/settings/settings_error.h"
#include "launcher/core/settings/store_lock.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace launcher::core::settings {

// The launcher's only persistent state: sections of named string values in one
// per-user INI file. Section and value names match without regard to ASCII case and
// keep the spelling first written, as registry keys do; any byte may appear in a
// name or a value and comes back unchanged.
class SettingsStore {
  public:
    struct Value {
        std::string name;
        std::string text;
    };
    struct Section {
        std::string name;
        std::vector<Value> values;
    };

    // $XDG_CONFIG_HOME/Corvantis/Grimvale.ini, ~/.config when XDG_CONFIG_HOME is unset, for
    // these values of the variables (empty: unset), a relative one taken from `currentFolder`.
    static std::filesystem::path defaultFileFor(std::string_view configHome, std::string_view home,
                                                const std::filesystem::path& currentFolder);

    // Far above any real store: a level of a thousand files records some 100 KiB.
    static constexpr std::uintmax_t kFileLimit = 16 * 1024 * 1024;

    // Opens the store, creating an empty file when there is none. A damaged file never
    // stops this: every line that can still be read is kept. A file that is there but
    // cannot be read (no permission, not a regular file, over kFileLimit) throws
    // SettingsError and is left as it is. Holds the store's lock until release(); another
    // launcher holding it longer than StoreLock::kWaitLimit throws SettingsError.
    static SettingsStore open(const std::filesystem::path& file);

    // The store as it is now, for reading only: without the lock, since every write replaces
    // the file whole and a read sees one write or the other. A missing file is created as
    // open creates it (with the lock). Throws as open does; writeString and deleteSection
    // throw std::logic_error.
    static SettingsStore read(const std::filesystem::path& file);

    SettingsStore(SettingsStore&& other) noexcept;
    SettingsStore& operator=(SettingsStore&&) = delete;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    // Writes pending changes if release() was not reached (an error is unwinding);
    // failures there are swallowed, so what was stored before the error stays stored.
    ~SettingsStore();

    std::string readString(std::string_view section, std::string_view name,
                           std::string_view fallback = {}) const;
    // A value that already holds `text` is left as it is, without rewriting the file.
    void writeString(std::string_view section, std::string_view name, std::string_view text);
    void deleteSection(std::string_view section);

    // Writes the changes made since open (one atomic replace of the file) and closes.
    // Throws SettingsError naming the file and the reason; a store that would grow beyond
    // kFileLimit is not written (the file keeps what it had).
    void release();

    const std::vector<Section>& sections() const { return sections_; }

  private:
    SettingsStore(std::filesystem::path file, StoreLock lock);
    void requireWritable() const;
    Section* findSection(std::string_view name);
    const Section* findSection(std::string_view name) const;
    std::unordered_map<std::string, size_t>& valuePositions(const Section& section);

    std::filesystem::path file_;
    StoreLock lock_; // from open to release: another launcher waits
    std::vector<Section> sections_;
    // The positions of a written section's values by folded name, under its folded name; made
    // at its first write: a level records a thousand files in one section, which a search of
    // its values would make quadratic.
    std::unordered_map<std::string, std::unordered_map<std::string, size_t>> valueIndex_;
    bool dirty_ = false;
    bool released_ = false;
    bool readOnly_ = false;
};

// The file format on its own, for the store and for fuzzing.
namespace ini {
std::vector<SettingsStore::Section> parse(std::string_view bytes);
std::string serialize(const std::vector<SettingsStore::Section>& sections);
} // namespace ini

} // namespace launcher::core::settings
