/*
 * Unpacks each pixel word into three bytes, red first, and hands the rows to libpng's simplified
 * write interface.
 */
#include "board/PixelPng.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace board {

bool writePixelPng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
    std::vector<unsigned char> rgb(pixels.size() * 3);
    std::size_t k = 0;
    for (const std::uint32_t w : pixels) {
        // Each cast keeps the low eight bits: 0x00123456 becomes 0x12, 0x34, 0x56, and the top
        // byte is dropped.
        rgb[k++] = static_cast<unsigned char>(w >> 16);
        rgb[k++] = static_cast<unsigned char>(w >> 8);
        rgb[k++] = static_cast<unsigned char>(w);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng the rows are packed without padding, so `pixels` must hold at
    // least width x height words.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "Could not write %s: %s\n", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace board
