// Decode speed of full-screen pictures (800 x 600) into a record that is
// reused from one load to the next, as a changing background or expression is.
#include <benchmark/benchmark.h>

#include "../tools/picenc/PicEncoder.h"
#include "app/HuffDecode.h"
#include "graphics/AbmDecoder.h"
#include "graphics/ImageLoader.h"
#include "graphics/ImageRecord.h"

namespace {

using picenc::Bytes;

// A sprite-like picture: a transparent surround, a soft translucent edge, an
// opaque body with a gradient; or the whole screen opaque.
picenc::RgbaImage Picture(bool sprite) {
  picenc::RgbaImage img(800, 600);
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) {
      // d grows along ellipses around the centre that are twice as wide as high. The centre has d
      // = 0 and is opaque; (400, 50) has d = 62500 and alpha 255 - 500 / 8 = 193; the corner (0,
      // 0) has d = 130000 and is clear.
      int dx = x - 400, dy = y - 300, d = dx * dx / 4 + dy * dy;
      uint8_t a = !sprite     ? 255
                  : d < 62000 ? 255
                  : d < 64000 ? static_cast<uint8_t>(255 - (d - 62000) / 8)
                              : 0;
      // Clear pixels get zero colour too, so the surround is uniform. Elsewhere the channels peak
      // at 199, 199 and 233, so the casts lose nothing.
      if (a == 0)
        img.Set(x, y, 0, 0, 0, 0);
      else
        img.Set(x, y, static_cast<uint8_t>(x / 4), static_cast<uint8_t>(y / 3),
                static_cast<uint8_t>((x + y) / 6), a);
    }
  return img;
}

picenc::IndexedImage Indexed() {
  picenc::IndexedImage img(800, 600);
  img.SetGreyPalette();
  for (size_t i = 0; i < img.index.size(); i++) {
    // The index changes every 4 columns and every 8 rows. The sum can reach 199 + 74 = 273, and
    // the cast wraps it, so the bottom right corner starts again at low palette entries.
    img.index[i] = static_cast<uint8_t>((i % 800) / 4 + (i / 800) / 8);
    // The first 100 columns of each row are clear and the rest opaque, with no values in between.
    img.alpha[i] = (i % 800) < 100 ? 0 : 255;
  }
  return img;
}

// Times the decoding alone: the file is encoded while the caller's arguments are evaluated, before
// the loop starts. The record begins zeroed, is kept across iterations so its blocks can be
// reused, and is freed once at the end.
void DecodeLoop(benchmark::State& state, const Bytes& file, int promote) {
  zel::CImageRecord rec{};
  for (auto _ : state) {
    int ok = zel::DecodeImageFile(&rec, file.data(), file.size(), 1, promote);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(rec.pPixels[0]);
  }
  state.SetItemsProcessed(state.iterations() * 800 * 600);
  // Items are pixels and compare across formats. Bytes are those of the encoded file, so a tightly
  // packed format shows a lower byte rate at the same pixel speed.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
  zel::FreeImageRecordBlocks(&rec);
}

void BM_DecodeAbm32Sprite(benchmark::State& state) {
  DecodeLoop(state, picenc::EncodeAbm32(Picture(true)), 1);
}
void BM_DecodeAbm32Opaque(benchmark::State& state) {
  DecodeLoop(state, picenc::EncodeAbm32(Picture(false)), 1);
}
void BM_DecodeAbmPaletteAlpha(benchmark::State& state) {
  DecodeLoop(state, picenc::EncodeAbmPaletteAlpha(Indexed()), 1);
}
void BM_DecodeBmp24(benchmark::State& state) { DecodeLoop(state, picenc::EncodeBmp24(Picture(false)), 1); }
// Uses the same indexed picture as the palette benchmark, but the BMP encoder, so the two results
// differ by format and not by content.
void BM_DecodeBmp8Promoted(benchmark::State& state) { DecodeLoop(state, picenc::EncodeBmp8(Indexed()), 1); }

// A packed .dat: unpacking into the load buffer, then the decode.
void BM_UnpackAndDecodeDat(benchmark::State& state) {
  Bytes file = picenc::EncodeAbm32(Picture(true));
  Bytes packed = picenc::PackDat(file);
  // Sized from the file before packing, which is exactly what unpacking has to produce.
  std::vector<uint8_t> load(file.size());
  zel::CImageRecord rec{};
  for (auto _ : state) {
    // The unpacked length goes on to the decoder, so the two steps form a chain and are timed
    // together, as in a real load.
    int n = zel::HuffDecode(load.data(), static_cast<zel::DWORD>(load.size()), packed.data(),
                            static_cast<zel::DWORD>(packed.size()));
    benchmark::DoNotOptimize(zel::DecodeImageFile(&rec, load.data(), static_cast<size_t>(n), 1, 1));
  }
  state.SetItemsProcessed(state.iterations() * 800 * 600);
  zel::FreeImageRecordBlocks(&rec);
}

// DecodeAbm's path: straight into a 32-bit picture.
void BM_DecodeAbmToPixels(benchmark::State& state) {
  Bytes file = picenc::EncodeAbm32(Picture(true));
  // The caller supplies this output, four bytes per pixel, and it is allocated once, so no record
  // is involved and there is nothing to free afterwards.
  std::vector<uint8_t> pixels(800 * 600 * 4);
  for (auto _ : state)
    benchmark::DoNotOptimize(zel::DecodeAbmToPixels(file.data(), file.size(), pixels.data(), 800, 600));
  state.SetItemsProcessed(state.iterations() * 800 * 600);
}

}  // namespace

BENCHMARK(BM_DecodeAbm32Sprite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAbm32Opaque)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAbmPaletteAlpha)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeBmp24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeBmp8Promoted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnpackAndDecodeDat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAbmToPixels)->Unit(benchmark::kMicrosecond);
