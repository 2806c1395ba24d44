/*
 * Saves 8-bit RGBA pixels as a PNG file and loads one back, through libpng. Writing uses the
 * row-based interface, whose errors jump back to a setjmp point; reading uses the simplified
 * png_image interface, which reports errors by return value. In the browser build both functions
 * just fail.
 */
#include "engine/platform/png_writer.h"

#if !defined(__EMSCRIPTEN__)
#include <png.h>
#endif

#include <cstdio>
#include <memory>

#include "engine/core/log.h"

#if defined(__EMSCRIPTEN__)
namespace k9::platform {

// The browser has no files a player could open; screenshots are the canvas's.
bool WritePng(const std::string& path, int, int, const std::vector<uint8_t>&) {
    Log::Error("Screenshot {}: PNG files are not written in the browser", path);
    return false;
}
// The outputs stay untouched.
bool ReadPng(const std::string&, int*, int*, std::vector<uint8_t>*) { return false; }

}  // namespace k9::platform
#else
namespace k9::platform {

namespace {

// Closes the file on every return path, including the one reached by libpng's error jump.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // A 2 by 2 image needs 16 bytes; a longer buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        Log::Error("Screenshot {}: no frame to write", path);
        return false;
    }
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        Log::Error("Screenshot {}: cannot open for writing", path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Built before setjmp, so an error jump skips no constructor and the vector is still released
    // on return.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(rgba.data() + size_t(y) * size_t(width) * 4);
    // Errors in the libpng calls below land here with a nonzero value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        Log::Error("Screenshot {}: write failed", path);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Low on zlib's scale of 0 to 9, trading file size for speed.
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Must be set before PNG_IMAGE_SIZE, which derives the size from it: 2 by 3 pixels take 24
    // bytes.
    image.format = PNG_FORMAT_RGBA;
    rgba->assign(PNG_IMAGE_SIZE(image), 0);
    // A row stride of 0 means tightly packed rows, top first, the layout WritePng takes.
    if (!png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    *width = int(image.width);
    *height = int(image.height);
    return true;
}

}  // namespace k9::platform
#endif
