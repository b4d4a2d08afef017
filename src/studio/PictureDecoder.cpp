/*
 * Turns the bytes of a PNG or JPEG into RGBA pixels, reduced on the way when the picture is large.
 * Decode picks the format from the first bytes and hands over to DecodePng or DecodeJpeg; each
 * builds a job object, runs the library inside a function that calls setjmp, and moves the result
 * into the caller's image after success, so a failure leaves that image untouched. PNG rows pass
 * through AddPngRow into a BlockAverager, while JPEG rows come already scaled from libjpeg and are
 * then turned upright. Library errors jump back to RunPng or RunJpeg, with their text kept in the
 * job.
 */
#include "studio/PictureDecoder.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#ifdef STITCH_HAVE_JPEG
// libjpeg's headers need the standard types first.
#include <jerror.h>
#include <jpeglib.h>
#endif

namespace {

// sRGB byte to linear light, and back.
const std::array<float, 256>& LinearOf() {
    // Built on the first call and shared after that; averaging in linear light makes half black,
    // half white come out as byte 188 rather than 128.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const float c = static_cast<float>(i) / 255.0f;
            t[static_cast<size_t>(i)] =
                c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    return table;
}

uint8_t SrgbByte(float linear) {
    const float l = std::clamp(linear, 0.0f, 1.0f);
    const float c = l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f;
    return static_cast<uint8_t>(std::lround(c * 255.0f));
}

// Sums the pixels of blocks of `factor` x `factor` input pixels, one input row at a time, and
// writes each finished row of blocks as their area average (premultiplied, in linear light).
class BlockAverager {
public:
    // Sizes round up, so a partial block at the right or bottom edge still gets a pixel: width 5
    // with factor 2 gives 3. The averager keeps a reference to out, which must stay in place as
    // long as rows are added.
    BlockAverager(int width, int height, int factor, RgbaImage& out)
        : _width(width), _height(height), _factor(factor), _out(out) {
        _out.width = (width + factor - 1) / factor;
        _out.height = (height + factor - 1) / factor;
        _out.rgba.assign(static_cast<size_t>(_out.width) * static_cast<size_t>(_out.height) * 4, 0);
        _sums.assign(static_cast<size_t>(_out.width) * 4, 0.0);
    }

    // Adds input row `y` (RGBA, `width` pixels).
    void AddRow(const uint8_t* row, int y) {
        // Rows must arrive once each, from 0 to height - 1, because _sums holds just the row of
        // blocks in progress.
        uint8_t* target = _out.rgba.data() +
                          static_cast<size_t>(y / _factor) * static_cast<size_t>(_out.width) * 4;
        if (_factor == 1) {
            std::memcpy(target, row, static_cast<size_t>(_width) * 4);
            return;
        }
        const std::array<float, 256>& linear = LinearOf();
        for (int x = 0; x < _width; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * 4;
            double* s = _sums.data() + static_cast<size_t>(x / _factor) * 4;
            const double a = p[3] / 255.0;
            // Colour is weighted by alpha, so a transparent pixel adds nothing: one opaque white
            // and three clear pixels average to white at alpha 0.25, stored as 64.
            s[0] += linear[p[0]] * a;
            s[1] += linear[p[1]] * a;
            s[2] += linear[p[2]] * a;
            s[3] += a;
        }
        if (y % _factor != _factor - 1 && y != _height - 1) {
            return;
        }
        // Edge blocks are divided by the pixels they really hold: with height 5 and factor 2, row
        // 4 closes a block of 4 % 2 + 1 = 1 row.
        const int rows = y % _factor + 1;
        for (int ox = 0; ox < _out.width; ++ox) {
            const int columns = std::min(_factor, _width - ox * _factor);
            double* s = _sums.data() + static_cast<size_t>(ox) * 4;
            uint8_t* q = target + static_cast<size_t>(ox) * 4;
            const double alpha = s[3] / (rows * columns);
            // A block with no alpha stays at the zeros assigned in the constructor, and the
            // division by zero is avoided.
            if (s[3] > 0) {
                q[0] = SrgbByte(static_cast<float>(s[0] / s[3]));
                q[1] = SrgbByte(static_cast<float>(s[1] / s[3]));
                q[2] = SrgbByte(static_cast<float>(s[2] / s[3]));
            }
            q[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
            s[0] = s[1] = s[2] = s[3] = 0;
        }
    }

private:
    int _width;
    int _height;
    int _factor;
    RgbaImage& _out;
    std::vector<double> _sums;
};

// The whole-number reduction that keeps a long side of `longSide` at or above WORKING_SIDE.
int ReductionOf(int longSide) {
    // Integer division rounds down: 3000 / 1024 gives 2 and a side of 1500, while a side below
    // 2048 gives 1 and is not reduced.
    return std::max(1, longSide / PictureDecoder::WORKING_SIDE);
}

// ---- PNG ----

struct PngState {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    char message[256] = {};
    bool paletteOverrun = false;
};

extern "C" void PngRead(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    // at stays within the size of the data, so the subtraction cannot wrap, as at + length might.
    if (length > state->bytes.size() - state->at) {
        png_error(png, "the file ends before the picture does");
    }
    std::memcpy(data, state->bytes.data() + state->at, length);
    state->at += length;
}

extern "C" void PngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

extern "C" void PngWarning(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    (void)state;
    (void)message;  // a damaged ancillary chunk, say: the picture decodes on
}

// Everything one PNG decode holds: libpng leaves by longjmp on an error, so nothing on the stack
// between it and the jump may need a destructor.
struct PngJob {
    PngState state;
    RgbaImage out;
    // Made once the size is known; it refers to out in this same job, so a job must not be copied
    // or moved while decoding.
    std::optional<BlockAverager> averager;
    std::vector<uint8_t> row;
    std::vector<uint8_t> whole;
    std::vector<uint8_t> looked;
    std::vector<png_bytep> rows;
    bool indexed = false;
    // The palette and opacity arrays belong to libpng and go away with its read struct, so they
    // are used just while rows are read.
    png_colorp palette = nullptr;
    int paletteSize = 0;
    png_bytep opacity = nullptr;
    int opacitySize = 0;
};

void AddPngRow(PngJob& job, const uint8_t* raw, int y) {
    if (!job.indexed) {
        job.averager->AddRow(raw, y);
        return;
    }
    // Palette pixels are looked up here, so that one pointing past the palette is caught.
    const int width = static_cast<int>(job.looked.size() / 4);
    for (int x = 0; x < width; ++x) {
        const int index = raw[x];
        uint8_t* q = job.looked.data() + static_cast<size_t>(x) * 4;
        if (index >= job.paletteSize) {
            // Noted rather than raised, so decoding goes on with a clear pixel and DecodePng
            // refuses the picture at the end.
            job.state.paletteOverrun = true;
            q[0] = q[1] = q[2] = q[3] = 0;
            continue;
        }
        q[0] = job.palette[index].red;
        q[1] = job.palette[index].green;
        q[2] = job.palette[index].blue;
        // The opacity table may be shorter than the palette; entries past its end are opaque, as
        // the PNG format defines.
        q[3] = index < job.opacitySize ? job.opacity[index] : 255;
    }
    job.averager->AddRow(job.looked.data(), y);
}

// The decode itself; libpng's errors jump out of it.
void ReadPngRows(png_structp png, png_infop info, PngJob& job) {
    png_set_read_fn(png, &job.state, PngRead);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    job.indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    if (job.indexed) {
        png_get_PLTE(png, info, &job.palette, &job.paletteSize);
        png_get_tRNS(png, info, &job.opacity, &job.opacitySize, nullptr);
        png_set_packing(png);  // one byte per index
    } else {
        // These bring grey, RGB and 16-bit files to 8-bit RGBA: low bit depths and transparent
        // colours are expanded, and files without alpha get 0xFF.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = static_cast<size_t>(width) * (job.indexed ? 1 : 4);
    // The row buffers below are sized from rowBytes, so a longer row layout would make libpng
    // write past them.
    if (png_get_rowbytes(png, info) != rowBytes) {
        png_error(png, "unexpected pixel layout");
    }
    job.averager.emplace(width, height, ReductionOf(std::max(width, height)), job.out);
    job.looked.resize(job.indexed ? static_cast<size_t>(width) * 4 : 0);
    if (passes > 1) {
        // An interlaced file comes in seven passes over the whole picture: it is decoded whole.
        if (static_cast<long long>(height) * static_cast<long long>(rowBytes) >
            PictureDecoder::MAX_DECODER_BYTES) {
            // At 4 bytes a pixel 5000 x 5000 needs 100000000 bytes and fits the limit of
            // 100663296, while 6000 x 5000 needs 120000000 and is refused.
            png_error(png,
                      "an interlaced picture this large needs more memory than an import may "
                      "take; save it without interlacing");
        }
        job.whole.resize(static_cast<size_t>(height) * rowBytes);
        job.rows.resize(static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            job.rows[static_cast<size_t>(y)] = job.whole.data() + static_cast<size_t>(y) * rowBytes;
        }
        png_read_image(png, job.rows.data());
        for (int y = 0; y < height; ++y) {
            AddPngRow(job, job.rows[static_cast<size_t>(y)], y);
        }
    } else {
        job.row.resize(rowBytes);
        for (int y = 0; y < height; ++y) {
            png_read_row(png, job.row.data(), nullptr);
            AddPngRow(job, job.row.data(), y);
        }
    }
    // Reads on to the end chunk, so a file cut off after its last row is refused too.
    png_read_end(png, nullptr);
}

// True when libpng decoded the whole file into `job`.
bool RunPng(PngJob& job) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &job.state, PngError, PngWarning);
    if (!png) {
        std::snprintf(job.state.message, sizeof job.state.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(job.state.message, sizeof job.state.message, "out of memory");
        return false;
    }
    // A libpng error raised in ReadPngRows lands in this branch. The rows are read in a separate
    // call so that this frame is still alive for the jump, and png and info do not change after
    // setjmp, so both keep their values when it returns again.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    ReadPngRows(png, info, job);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool DecodePng(std::span<const uint8_t> bytes, RgbaImage& image, std::string& error) {
    PngJob job;
    job.state.bytes = bytes;
    if (!RunPng(job)) {
        error = job.state.message[0] ? std::string("the PNG is broken: ") + job.state.message
                                     : std::string("the PNG is broken");
        return false;
    }
    if (job.state.paletteOverrun) {
        error = "the PNG is broken: its pixels point past the end of its palette";
        return false;
    }
    image = std::move(job.out);
    return true;
}

// ---- JPEG ----

#ifdef STITCH_HAVE_JPEG
struct JpegError {
    // Must come first: libjpeg hands back a pointer to this manager, and the callbacks cast it to
    // JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

extern "C" void JpegErrorExit(j_common_ptr cinfo) {
    // The library's own error_exit ends the process; this one formats the message and jumps to
    // RunJpeg.
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

extern "C" void JpegMessage(j_common_ptr cinfo, int level) {
    // A file that ends before its picture does would import with a grey remainder: refused,
    // as a truncated PNG is. Other warnings (a stray byte, say) decode on.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        auto* e = reinterpret_cast<JpegError*>(cinfo->err);
        std::snprintf(e->message, sizeof e->message, "the file ends before the picture does");
        std::longjmp(e->jump, 1);
    }
}

// Everything one JPEG decode holds, for the same reason as PngJob.
struct JpegJob {
    jpeg_decompress_struct cinfo;
    JpegError error;
    RgbaImage out;
    std::vector<uint8_t> row;
    int orientation = 1;
};

// The decode itself; libjpeg's errors jump out of it.
void ReadJpegRows(std::span<const uint8_t> bytes, JpegJob& job) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    // A progressive file keeps all of its coefficients: a limit turns a huge one into a refusal.
    cinfo.mem->max_memory_to_use = PictureDecoder::MAX_DECODER_BYTES;
    // libjpeg reads straight from bytes without copying, so they must outlive the decode.
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    // Several APP1 segments can be present, and one without EXIF data gives 1, so the search goes
    // on until an orientation other than 1 turns up.
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m && job.orientation == 1; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) {
            job.orientation = PictureDecoder::ExifOrientation({m->data, m->data_length});
        }
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // The smallest DCT scaling that keeps the long side at or above the working size.
    const long longSide = std::max(cinfo.image_width, cinfo.image_height);
    // Example: for a long side of 4000, scale 4 gives 2000 and is taken, scale 2 would give 1000,
    // below 1024, so the picture decodes at 4/8. The + 7 rounds up as libjpeg does.
    unsigned int scale = 8;
    while (scale > 1 && (longSide * (scale / 2) + 7) / 8 >= PictureDecoder::WORKING_SIDE) {
        scale /= 2;  // 1/2, 1/4 and 1/8: the decoder's own fast scalings
    }
    cinfo.scale_num = scale;
    cinfo.scale_denom = 8;
    jpeg_start_decompress(&cinfo);
    RgbaImage& out = job.out;
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    const int components = cinfo.output_components;
    job.row.resize(static_cast<size_t>(out.width) * static_cast<size_t>(components));
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rowPointer = job.row.data();
        jpeg_read_scanlines(&cinfo, &rowPointer, 1);
        uint8_t* q = out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4;
        for (int x = 0; x < out.width; ++x, q += 4) {
            const uint8_t* p =
                job.row.data() + static_cast<size_t>(x) * static_cast<size_t>(components);
            if (cmyk) {
                // CMYK JPEGs with the APP14 marker store the inks inverted: each byte is 255 minus the ink.
                const int k = p[3];
                q[0] = static_cast<uint8_t>(p[0] * k / 255);
                q[1] = static_cast<uint8_t>(p[1] * k / 255);
                q[2] = static_cast<uint8_t>(p[2] * k / 255);
            } else {
                q[0] = p[0];
                q[1] = p[1];
                q[2] = p[2];
            }
            q[3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
}

// True when libjpeg decoded the whole file into `job`.
bool RunJpeg(std::span<const uint8_t> bytes, JpegJob& job) {
    // The handlers must be in place before jpeg_create_decompress, which can itself fail and call
    // error_exit.
    job.cinfo.err = jpeg_std_error(&job.error.manager);
    job.error.manager.error_exit = JpegErrorExit;
    job.error.manager.emit_message = JpegMessage;
    if (setjmp(job.error.jump)) {
        jpeg_destroy_decompress(&job.cinfo);  // safe on a struct never created (zeroed)
        return false;
    }
    jpeg_create_decompress(&job.cinfo);
    ReadJpegRows(bytes, job);
    jpeg_destroy_decompress(&job.cinfo);
    return true;
}

bool DecodeJpeg(std::span<const uint8_t> bytes, RgbaImage& image, std::string& error) {
    auto job = std::make_unique<JpegJob>();  // zeroed, libjpeg's structs with it
    if (!RunJpeg(bytes, *job)) {
        const char* said = job->error.message;
        const bool memory = std::strstr(said, "backing store") != nullptr ||
                            std::strstr(said, "Insufficient memory") != nullptr;
        error = memory ? std::string("the JPEG needs more memory to decode than an import may take")
                       : std::string("the JPEG is broken: ") + said;
        return false;
    }
    PictureDecoder::Orient(job->out, job->orientation);
    image = std::move(job->out);
    return true;
}
#endif

}  // namespace

// Without libjpeg the answer is false for PNG as well, so PictureFile sends both formats to the
// platform's decoder.
bool PictureDecoder::Available() {
#ifdef STITCH_HAVE_JPEG
    return true;
#else
    return false;
#endif
}

bool PictureDecoder::Decode(std::span<const uint8_t> bytes, RgbaImage& image, std::string& error) {
    static const uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), PNG_SIGNATURE, 8) == 0) {
        return DecodePng(bytes, image, error);
    }
#ifdef STITCH_HAVE_JPEG
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return DecodeJpeg(bytes, image, error);
    }
#endif
    error = "the file is not a PNG or JPEG picture";
    return false;
}

int PictureDecoder::ExifOrientation(std::span<const uint8_t> app1) {
    // 14 bytes are the 6 of the Exif prefix and the 8 of the TIFF header, so the reads of that
    // header below stay in range.
    if (app1.size() < 14 || std::memcmp(app1.data(), "Exif\0\0", 6) != 0) {
        return 1;
    }
    const std::span<const uint8_t> tiff = app1.subspan(6);
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) {
        return 1;
    }
    // Neither reader checks its range; the code below makes sure first that the bytes exist. The
    // bytes 01 12 read as 0x0112 in big-endian order and as 0x1201 in little-endian.
    auto u16 = [&](size_t at) -> uint32_t {
        return little ? tiff[at] | (tiff[at + 1] << 8) : (tiff[at] << 8) | tiff[at + 1];
    };
    auto u32 = [&](size_t at) -> uint32_t {
        return little ? u16(at) | (u16(at + 2) << 16) : (u16(at) << 16) | u16(at + 2);
    };
    const uint32_t ifd = u32(4);
    // The offset comes from the file and may be as large as 4294967295, so the room left is found
    // by subtraction; ifd + 2 could wrap around.
    if (ifd > tiff.size() || tiff.size() - ifd < 2) {
        return 1;
    }
    const uint32_t entries = u16(ifd);
    for (uint32_t i = 0; i < entries; ++i) {
        // Entries are 12 bytes: tag, type, count, then the value at offset 8. A directory that
        // claims more entries than there are bytes ends the loop.
        const size_t at = ifd + 2 + static_cast<size_t>(i) * 12;
        if (at + 12 > tiff.size()) {
            break;
        }
        if (u16(at) == 0x0112 && u16(at + 2) == 3) {
            // Type 3 is a 16-bit number, stored in the first two bytes of the value field in
            // either byte order.
            const uint32_t value = u16(at + 8);
            return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
        }
    }
    return 1;
}

// Builds a second image by asking, for each output pixel, which source pixel lands there, since
// writing in place would overwrite pixels still to be read. Orientation 1 and values out of range
// change nothing.
void PictureDecoder::Orient(RgbaImage& image, int orientation) {
    if (orientation < 2 || orientation > 8 || image.width <= 0 || image.height <= 0) {
        return;
    }
    const int w = image.width;
    const int h = image.height;
    const bool turned = orientation >= 5;  // 5 to 8 swap the sides
    RgbaImage out;
    out.width = turned ? h : w;
    out.height = turned ? w : h;
    out.rgba.resize(image.rgba.size());
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int sx = x;
            int sy = y;
            switch (orientation) {
                case 2:
                    sx = w - 1 - x;
                    break;
                case 3:
                    sx = w - 1 - x;
                    sy = h - 1 - y;
                    break;
                case 4:
                    sy = h - 1 - y;
                    break;
                case 5:
                    sx = y;
                    sy = x;
                    break;
                case 6:
                    // A quarter turn clockwise: with a 4 x 3 source, output (0, 0) comes from (0,
                    // 2), the bottom left corner.
                    sx = y;
                    sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y;
                    sy = h - 1 - x;
                    break;
                case 8:
                    sx = w - 1 - y;
                    sy = x;
                    break;
                default:
                    break;
            }
            std::memcpy(out.rgba.data() + (static_cast<size_t>(y) * out.width + x) * 4,
                        image.Pixel(sx, sy), 4);
        }
    }
    image = std::move(out);
}
