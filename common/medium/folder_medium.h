#pragma once

#include "common/medium/medium.h"

namespace common::medium {

// A CD as a folder on disk: a mounted disc or a copy. Links are followed as opening the
// file would; names are matched as written first, then without regard to case.
class FolderMedium final : public Medium {
  public:
    explicit FolderMedium(std::filesystem::path root);

    const std::filesystem::path& origin() const override { return root_; }
    std::optional<std::string> resolve(std::string_view dataName) const override;
    std::optional<Entry> entry(std::string_view path) const override;
    std::vector<Entry> list(std::string_view folder) const override;
    std::unique_ptr<FileReader> open(std::string_view path) const override;
    std::optional<std::filesystem::path> localPath(std::string_view path) const override;

  private:
    std::filesystem::path root_;
};

} // namespace common::medium
