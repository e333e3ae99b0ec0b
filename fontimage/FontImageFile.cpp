#include "fontimage/FontImageFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace typoran {

Expected<std::unique_ptr<FontImage>> ReadFontImageFile(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return FileFailure("read", path, errno);
    if (S_ISDIR(status.st_mode)) return FileFailure("read", path, EISDIR);
    // A pipe or a device is no font file, and reading one could wait forever.
    if (!S_ISREG(status.st_mode))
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
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        return Failure{"\"" + path.string() + "\" is not a font file: it is " +
                       (error ? std::string("of another size") : std::to_string(size) + " bytes") + ", not " +
                       std::to_string(kFontImageBytes)};
    }
    return image;
}

}  // namespace typoran
