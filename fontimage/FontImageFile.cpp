#include "fontimage/FontImageFile.h"

#include <cerrno>
#include <cstdio>

#include "fontimage/ReplacementFile.h"

namespace typoran {

Expected<std::unique_ptr<FontImage>> ReadFontImageFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status)) return FileFailure("read", path, EISDIR);
    // A pipe or a device is no font file, and reading one could wait forever.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return Failure{"\"" + path.string() + "\" is not a font file: it is not a regular file"};
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return FileFailure("open", path, errno);

    auto image = std::make_unique<FontImage>();
    const auto bytes = image->Bytes();
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get())) return FileFailure("read", path, errno);
    // One byte more than a font image tells a longer file apart.
    unsigned char extra;
    const bool longer = read == bytes.size() && std::fread(&extra, 1, 1, file.get()) == 1;
    if (read != bytes.size() || longer) {
        const auto size = std::filesystem::file_size(path, error);
        return Failure{"\"" + path.string() + "\" is not a font file: it is " +
                       (error ? std::string("of another size") : std::to_string(size) + " bytes") + ", not " +
                       std::to_string(kFontImageBytes)};
    }
    return image;
}

}  // namespace typoran
