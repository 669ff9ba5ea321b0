// Blits: BitBlt and StretchBlt copying, AlphaBlend composing, between the
// bitmaps of any two DCs. pixman does the work wherever its formats allow
// (16, 24 and 32 bits written, 8 bits and up read); 1- and 4-bit sources are
// turned into colours first, and bitmaps of 8 bits or fewer are written here,
// each colour as its nearest table entry.
#include "platform/win32/gdi/DeviceContext.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>

using namespace Win32Gdi;

namespace {

// pixman's transforms are 16.16 fixed point: scaled blits keep their
// rectangles within this many pixels.
constexpr int64_t kMaximumScaledCoordinate = 32767;

// A rectangle of 64-bit pixel coordinates, right and bottom excluded.
struct Box64 {
  int64_t x1, y1, x2, y2;
  int64_t Width() const { return x2 - x1; }
  int64_t Height() const { return y2 - y1; }
};

Region32 RegionOf(const Box64& box) { return Region32(Clamp32(box.x1), Clamp32(box.y1), Clamp32(box.x2), Clamp32(box.y2)); }

// A pixman image reference, given back at the end of its scope.
class ImageRef {
 public:
  explicit ImageRef(pixman_image_t* image = nullptr) : m_image(image) {}
  ImageRef(ImageRef&& other) noexcept : m_image(other.m_image) { other.m_image = nullptr; }
  ImageRef& operator=(ImageRef&& other) noexcept {
    std::swap(m_image, other.m_image);
    return *this;
  }
  ImageRef(const ImageRef&) = delete;
  ImageRef& operator=(const ImageRef&) = delete;
  ~ImageRef() {
    if (m_image) pixman_image_unref(m_image);
  }
  pixman_image_t* Get() const { return m_image; }

 private:
  pixman_image_t* m_image;
};

uint32_t ToArgb(COLORREF color) {
  return 0xFF000000u | (uint32_t{GetRValue(color)} << 16) | (uint32_t{GetGValue(color)} << 8) | GetBValue(color);
}

COLORREF FromArgb(uint32_t pixel) { return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF); }

// A pixel of an x8r8g8b8 or a8r8g8b8 image made by pixman.
uint32_t* ImagePixel(pixman_image_t* image, int x, int y) {
  return pixman_image_get_data(image) + static_cast<size_t>(y) * (pixman_image_get_stride(image) / 4) + x;
}

enum class Operation { Copy, Blend };
enum class Filter { None, Nearest, Box };

struct Blit {
  DeviceContext* destination = nullptr;
  Bitmap* target = nullptr;  // what the destination draws into
  DeviceContext* source = nullptr;
  std::shared_ptr<Bitmap> picture;  // what the source draws into (a copy when it is the target)
  Box64 to{};    // surface pixels of the target
  Box64 from{};  // surface pixels of the picture
  Operation operation = Operation::Copy;
  Filter filter = Filter::None;
  uint8_t constantAlpha = 255;
  bool sourceAlpha = false;  // AC_SRC_ALPHA

  bool Scaled() const { return filter != Filter::None; }
};

// The source as pixman reads it: view pixel (0, 0) is picture pixel
// (originX, originY).
struct SourceView {
  ImageRef image;
  int64_t originX = 0;
  int64_t originY = 0;
  bool hasAlpha = false;
};

// The picture pixels a blit reads: for a plain copy those under the area,
// for a scaled one the source rectangle within the picture.
Box64 NeededSource(const Blit& blit, const Region32& area) {
  const Bitmap& picture = *blit.picture;
  Box64 box = blit.from;
  if (!blit.Scaled()) {
    const pixman_box32_t& e = area.Get()->extents;
    box = Box64{e.x1 + blit.from.x1 - blit.to.x1, e.y1 + blit.from.y1 - blit.to.y1, e.x2 + blit.from.x1 - blit.to.x1,
                e.y2 + blit.from.y1 - blit.to.y1};
  }
  return Box64{std::max<int64_t>(box.x1, 0), std::max<int64_t>(box.y1, 0),
               std::min<int64_t>(box.x2, picture.Width()), std::min<int64_t>(box.y2, picture.Height())};
}

SourceView MakeSource(const Blit& blit, const Box64& needed) {
  const Bitmap& picture = *blit.picture;
  SourceView view;
  if (picture.BitsPerPixel() >= 8) {
    // A 32-bit DIB section blended without AC_SRC_ALPHA counts as opaque.
    const bool opaque = picture.HasAlphaChannel() && blit.operation == Operation::Blend && !blit.sourceAlpha;
    view.hasAlpha = picture.HasAlphaChannel() && !opaque;
    if (!blit.Scaled() && !opaque) {
      view.image = ImageRef(pixman_image_ref(picture.Image()));
    } else {
      view.image = ImageRef(picture.CreateView(opaque ? PIXMAN_x8r8g8b8 : pixman_image_get_format(picture.Image())));
    }
    return view;
  }
  // 1 and 4 bits: the needed pixels as colours. A 1-bit picture drawn into
  // colour takes the destination's text colour for 0 and its background
  // colour for 1.
  const int width = static_cast<int>(needed.Width()), height = static_cast<int>(needed.Height());
  view.image = ImageRef(pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, nullptr, 0));
  view.originX = needed.x1;
  view.originY = needed.y1;
  if (!view.image.Get()) return view;
  const bool mapMono = picture.BitsPerPixel() == 1 && blit.target->BitsPerPixel() != 1;
  const uint32_t zero = ToArgb(blit.destination->state.textColor), one = ToArgb(blit.destination->state.backgroundColor);
  for (int y = 0; y < height; ++y) {
    uint32_t* out = ImagePixel(view.image.Get(), 0, y);
    for (int x = 0; x < width; ++x) {
      const uint32_t value = picture.Read(static_cast<int>(needed.x1) + x, static_cast<int>(needed.y1) + y);
      out[x] = mapMono ? (value ? one : zero) : ToArgb(picture.Decode(value));
    }
  }
  return view;
}

// Sets a source view's transform and filter for a scaled blit. pixman
// samples each destination pixel at its centre, mapped into the source.
void Scale(const Blit& blit, SourceView& source) {
  const double scaleX = double(blit.from.Width()) / double(blit.to.Width());
  const double scaleY = double(blit.from.Height()) / double(blit.to.Height());
  pixman_f_transform matrix;
  pixman_f_transform_init_scale(&matrix, scaleX, scaleY);
  pixman_f_transform_translate(&matrix, nullptr, double(blit.from.x1 - source.originX),
                               double(blit.from.y1 - source.originY));
  pixman_transform transform;
  pixman_transform_from_pixman_f_transform(&transform, &matrix);
  pixman_image_t* image = source.image.Get();
  pixman_image_set_transform(image, &transform);
  // Samples beyond the picture (StretchBlt only) repeat its edge.
  pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
  if (blit.filter == Filter::Nearest) {
    pixman_image_set_filter(image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    return;
  }
  // A box as wide as one destination pixel's footprint. Whole reductions
  // take each covered pixel once (2 x 2 into 1 x 1 is their mean); other
  // ratios weigh the pixels by the part of them the box covers.
  const auto reconstruct = [](double scale) {
    return scale >= 1.0 && scale == std::floor(scale) ? PIXMAN_KERNEL_IMPULSE : PIXMAN_KERNEL_BOX;
  };
  int count = 0;
  pixman_fixed_t* parameters = pixman_filter_create_separable_convolution(
      &count, pixman_double_to_fixed(scaleX), pixman_double_to_fixed(scaleY), reconstruct(scaleX), reconstruct(scaleY),
      PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
  if (parameters) {
    pixman_image_set_filter(image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, parameters, count);
    std::free(parameters);
  }
}

// Composes the source into an image over the area's boxes; the image's
// pixel (0, 0) is target pixel (offsetX, offsetY).
void Composite(const Blit& blit, const SourceView& source, pixman_image_t* mask, pixman_image_t* destination,
               const Region32& area, int offsetX, int offsetY) {
  const pixman_op_t op = blit.operation == Operation::Copy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
  int count = 0;
  const pixman_box32_t* boxes = area.Rectangles(count);
  for (int i = 0; i < count; ++i) {
    const pixman_box32_t& box = boxes[i];
    // Scaled: destination pixels relative to the destination rectangle,
    // which the transform maps into the source. Plain: source pixels.
    const int64_t sourceX = blit.Scaled() ? box.x1 - blit.to.x1 : box.x1 + blit.from.x1 - blit.to.x1 - source.originX;
    const int64_t sourceY = blit.Scaled() ? box.y1 - blit.to.y1 : box.y1 + blit.from.y1 - blit.to.y1 - source.originY;
    pixman_image_composite32(op, source.image.Get(), mask, destination, static_cast<int32_t>(sourceX),
                             static_cast<int32_t>(sourceY), 0, 0, box.x1 - offsetX, box.y1 - offsetY,
                             box.x2 - box.x1, box.y2 - box.y1);
  }
}

// Plain GDI writes leave alpha 0 in 32-bit DIB sections.
void ClearAlpha(Bitmap& target, const Region32& area) {
  int count = 0;
  const pixman_box32_t* boxes = area.Rectangles(count);
  for (int i = 0; i < count; ++i) {
    for (int y = boxes[i].y1; y < boxes[i].y2; ++y) {
      uint8_t* alpha = target.Row(y) + 3;
      for (int x = boxes[i].x1; x < boxes[i].x2; ++x) alpha[size_t(x) * 4] = 0;
    }
  }
}

// The source pixel a destination pixel takes when picking the nearest one,
// as pixman's nearest filter does: the pixel under the mapped centre, the
// lower one on a boundary.
int64_t NearestSource(int64_t destination, const Box64& to, const Box64& from, bool horizontal) {
  const int64_t i = destination - (horizontal ? to.x1 : to.y1);
  const int64_t sourceSize = horizontal ? from.Width() : from.Height();
  const int64_t destinationSize = horizontal ? to.Width() : to.Height();
  return (horizontal ? from.x1 : from.y1) + ((2 * i + 1) * sourceSize - 1) / (2 * destinationSize);
}

// Copies into a 1-bit bitmap: a 1-bit source's bits as they are, any other
// source's pixels equal to the source DC's background colour (as the source
// stores it) as 1 and the others as 0. Stretching picks the nearest pixel.
void CopyIntoMono(const Blit& blit, const Region32& area) {
  const Bitmap& picture = *blit.picture;
  const bool mono = picture.BitsPerPixel() == 1;
  uint32_t background = picture.Encode(blit.source->state.backgroundColor);
  const uint32_t colourBits = picture.BitsPerPixel() == 32 ? 0x00FFFFFFu : 0xFFFFFFFFu;
  background &= colourBits;
  int count = 0;
  const pixman_box32_t* boxes = area.Rectangles(count);
  for (int i = 0; i < count; ++i) {
    for (int y = boxes[i].y1; y < boxes[i].y2; ++y) {
      int64_t sy = blit.Scaled() ? NearestSource(y, blit.to, blit.from, false) : y + blit.from.y1 - blit.to.y1;
      sy = std::min<int64_t>(std::max<int64_t>(sy, 0), picture.Height() - 1);
      for (int x = boxes[i].x1; x < boxes[i].x2; ++x) {
        int64_t sx = blit.Scaled() ? NearestSource(x, blit.to, blit.from, true) : x + blit.from.x1 - blit.to.x1;
        sx = std::min<int64_t>(std::max<int64_t>(sx, 0), picture.Width() - 1);
        const uint32_t value = picture.Read(static_cast<int>(sx), static_cast<int>(sy));
        blit.target->Write(x, y, mono ? value : ((value & colourBits) == background ? 1u : 0u));
      }
    }
  }
}

// Writes colours composed in an x8r8g8b8 image into a bitmap of 8 bits or
// fewer, each as its nearest table entry.
void WriteIndexed(Bitmap& target, const Region32& area, pixman_image_t* canvas, int offsetX, int offsetY) {
  std::unordered_map<uint32_t, uint32_t> nearest;
  int count = 0;
  const pixman_box32_t* boxes = area.Rectangles(count);
  for (int i = 0; i < count; ++i) {
    for (int y = boxes[i].y1; y < boxes[i].y2; ++y) {
      const uint32_t* in = ImagePixel(canvas, 0, y - offsetY) - offsetX;
      for (int x = boxes[i].x1; x < boxes[i].x2; ++x) {
        const uint32_t colour = in[x] & 0x00FFFFFFu;
        auto found = nearest.find(colour);
        if (found == nearest.end()) found = nearest.emplace(colour, target.Encode(FromArgb(colour))).first;
        target.Write(x, y, found->second);
      }
    }
  }
}

BOOL Execute(Blit& blit) {
  Bitmap& target = *blit.target;
  Region32 area = RegionOf(blit.to);
  area.Intersect(blit.destination->DrawableArea());
  if (!blit.Scaled()) {
    // Only what the source has is copied.
    Region32 present(0, 0, blit.picture->Width(), blit.picture->Height());
    present.Translate(blit.to.x1 - blit.from.x1, blit.to.y1 - blit.from.y1);
    area.Intersect(present);
  }
  if (area.IsEmpty()) return TRUE;
  // A blit within one bitmap reads what was there before it.
  if (blit.picture.get() == &target) {
    blit.picture = blit.picture->Copy();
    if (!blit.picture) return FALSE;
  }
  if (target.BitsPerPixel() == 1 && blit.operation == Operation::Copy) {
    CopyIntoMono(blit, area);
    return TRUE;
  }
  const Box64 needed = NeededSource(blit, area);
  if (needed.Width() <= 0 || needed.Height() <= 0) return TRUE;
  SourceView source = MakeSource(blit, needed);
  if (!source.image.Get()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  if (blit.Scaled()) Scale(blit, source);
  ImageRef mask;
  if (blit.operation == Operation::Blend && blit.constantAlpha != 255) {
    const pixman_color_t alpha = {0, 0, 0, static_cast<uint16_t>(blit.constantAlpha * 0x101)};
    mask = ImageRef(pixman_image_create_solid_fill(&alpha));
  }
  if (target.BitsPerPixel() >= 16) {
    Composite(blit, source, mask.Get(), target.Image(), area, 0, 0);
    if (target.HasAlphaChannel() && blit.operation == Operation::Copy && !source.hasAlpha) ClearAlpha(target, area);
    return TRUE;
  }
  // 8 bits or fewer: composed in colour, then written as table entries.
  const pixman_box32_t extents = area.Get()->extents;
  ImageRef canvas(
      pixman_image_create_bits(PIXMAN_x8r8g8b8, extents.x2 - extents.x1, extents.y2 - extents.y1, nullptr, 0));
  if (!canvas.Get()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  if (blit.operation == Operation::Blend) {
    for (int y = extents.y1; y < extents.y2; ++y) {
      uint32_t* out = ImagePixel(canvas.Get(), 0, y - extents.y1) - extents.x1;
      for (int x = extents.x1; x < extents.x2; ++x) out[x] = ToArgb(target.Decode(target.Read(x, y)));
    }
  }
  Composite(blit, source, mask.Get(), canvas.Get(), area, extents.x1, extents.y1);
  WriteIndexed(target, area, canvas.Get(), extents.x1, extents.y1);
  return TRUE;
}

// Checks the handles and sizes a blit shares and fills in its DCs and
// rectangles; false (with the last error set) when it cannot run.
bool Prepare(Blit& blit, std::shared_ptr<DeviceContext>& destination, std::shared_ptr<DeviceContext>& source,
             HDC destinationHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
             int sourceWidth, int sourceHeight) {
  destination = LookupDC(destinationHandle);
  if (!destination) return false;
  if (!sourceHandle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  source = LookupDC(sourceHandle);
  if (!source) return false;
  if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (!destination->Surface() || !source->Surface()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  blit.destination = destination.get();
  blit.target = destination->Surface().get();
  blit.source = source.get();
  blit.picture = source->Surface();
  blit.to = Box64{destination->SurfaceX(x), destination->SurfaceY(y), destination->SurfaceX(x) + width,
                  destination->SurfaceY(y) + height};
  blit.from = Box64{source->SurfaceX(sourceX), source->SurfaceY(sourceY), source->SurfaceX(sourceX) + sourceWidth,
                    source->SurfaceY(sourceY) + sourceHeight};
  return true;
}

// Whether a scaled blit's rectangles fit pixman's transforms.
bool FitsTransforms(const Blit& blit) {
  const auto fits = [](int64_t value) { return value >= -kMaximumScaledCoordinate && value <= kMaximumScaledCoordinate; };
  return fits(blit.to.Width()) && fits(blit.to.Height()) && fits(blit.from.x1) && fits(blit.from.y1) &&
         fits(blit.from.x2) && fits(blit.from.y2);
}

// Runs a blit that may stretch: equal sizes copy pixel for pixel.
BOOL ExecuteStretched(Blit& blit, Filter filter) {
  if (blit.to.Width() == 0 || blit.to.Height() == 0 || blit.from.Width() == 0 || blit.from.Height() == 0) return TRUE;
  if (blit.to.Width() != blit.from.Width() || blit.to.Height() != blit.from.Height()) {
    blit.filter = filter;
    if (!FitsTransforms(blit)) {
      SetLastError(ERROR_NOT_SUPPORTED);
      return FALSE;
    }
  }
  return Execute(blit);
}

bool CheckCopy(DWORD rop) {
  if (rop == SRCCOPY) return true;
  SetLastError(ERROR_NOT_SUPPORTED);
  return false;
}

}  // namespace

BOOL WINAPI BitBlt(HDC destinationHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX,
                   int sourceY, DWORD rop) {
  Blit blit;
  std::shared_ptr<DeviceContext> destination, source;
  if (!Prepare(blit, destination, source, destinationHandle, x, y, width, height, sourceHandle, sourceX, sourceY, width,
               height) ||
      !CheckCopy(rop))
    return FALSE;
  if (width == 0 || height == 0) return TRUE;
  return Execute(blit);
}

BOOL WINAPI StretchBlt(HDC destinationHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX,
                       int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
  Blit blit;
  std::shared_ptr<DeviceContext> destination, source;
  if (!Prepare(blit, destination, source, destinationHandle, x, y, width, height, sourceHandle, sourceX, sourceY,
               sourceWidth, sourceHeight) ||
      !CheckCopy(rop))
    return FALSE;
  return ExecuteStretched(blit, destination->state.stretchMode == HALFTONE ? Filter::Box : Filter::Nearest);
}

BOOL WINAPI AlphaBlend(HDC destinationHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX,
                       int sourceY, int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
  Blit blit;
  std::shared_ptr<DeviceContext> destination, source;
  if (!Prepare(blit, destination, source, destinationHandle, x, y, width, height, sourceHandle, sourceX, sourceY,
               sourceWidth, sourceHeight))
    return FALSE;
  if (blend.BlendOp != AC_SRC_OVER || blend.BlendFlags != 0 || (blend.AlphaFormat & ~AC_SRC_ALPHA) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // As documented, a source rectangle that leaves the source bitmap fails.
  if (blit.from.x1 < 0 || blit.from.y1 < 0 || blit.from.x2 > blit.picture->Width() ||
      blit.from.y2 > blit.picture->Height()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  blit.operation = Operation::Blend;
  blit.constantAlpha = blend.SourceConstantAlpha;
  blit.sourceAlpha = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  // Windows stretches alpha blends as COLORONCOLOR whatever the DC's mode.
  return ExecuteStretched(blit, Filter::Nearest);
}
