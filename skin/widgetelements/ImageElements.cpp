// The picture elements: IMAGE and IMAGE_GROUP_BOX.
#include "gui/lightwidgets/BitmapLightWidget.h"
#include "gui/skinwidgets/images/ImageGroupBox.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIElementRegistry.h"
#include "skin/builder/UIVocabulary.h"

#include <memory>
#include <string>

namespace Pollux {
namespace AppEngine {

namespace {

namespace W = UIWords;
namespace Box = DataModel::GUIWidgets::ImageGroupBox;
using DataModel::GUIWidgets::CGUIImageGroupBox;
using GUI::LightWidgets::CBitmapLightWidget;

// The picture of the attribute as element index of the target's image set
// (LoadElementImage). An absent attribute loads nothing and succeeds; a
// picture that cannot be loaded is logged by the loader and fails.
template <class Target>
bool LoadPicture(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes, const std::string& name,
                 Target& target, int index) {
  // Absence is settled here so that an optional picture does not turn the caller's result false.
  if (attributes.GetAttribute(name.c_str()) == nullptr) return true;
  return handler.LoadElementImage(target, attributes, name.c_str(), index);
}

// The picture's own size is the starting point and a given width or height replaces its side: a 64
// x 32 picture with width="100" is placed at 100 x 32. A failed load does not return early, so the
// widget is still placed and the failure only shows in the result.
bool StartImageElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* widget = new CBitmapLightWidget;
  Graphics::CImageGraphics& graphics = widget->GetImageGraphics();
  bool result = LoadPicture(handler, attributes, W::kImageAttribute, graphics, 0);
  const bool repeat = AttributeEquals(attributes, W::kRepeat, W::kTrue);
  if (repeat) graphics.SetFillMode(Graphics::CImageGraphics::kFillRepeat);
  // Tested after repeat, so stretch decides the fill mode when both are true; the repeat flag
  // still governs the cell fitting in PlaceWidget below.
  if (AttributeEquals(attributes, W::kStretch, W::kTrue)) graphics.SetFillMode(Graphics::CImageGraphics::kFillStretch);
  // Has to come before GetSize, which supplies the sides the skin leaves out.
  graphics.FitSizeToImage();
  const int width = GetIntAttribute(attributes, W::kWidth, -1);
  const int height = GetIntAttribute(attributes, W::kHeight, -1);
  Core::C2DSize size = graphics.GetSize();
  // -1 stands for absent, so a written "-1" also keeps the picture's side.
  if (width != -1) size.width = width;
  if (height != -1) size.height = height;
  graphics.SetSize(size);
  // A repeated picture without a given extent takes its cell's there.
  result = handler.PlaceWidget(widget, attributes, false, size, repeat && width == -1, repeat && height == -1, true) &&
           result;
  return result;
}

// Builds the box from up to nine pictures, each named by the image attribute plus a suffix. Pieces
// without an attribute are skipped without failing the element.
bool StartImageGroupBoxElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* box = new CGUIImageGroupBox;
  DataModel::GUIWidgets::CImageGroupBoxGraphics& graphics = box->GetBoxGraphics();
  static const struct {
    const char* suffix;
    int piece;
  } kPieces[] = {{W::kTopLeftSuffix, Box::kTopLeft},   {W::kTopSuffix, Box::kTop},
                 {W::kTopRightSuffix, Box::kTopRight}, {W::kLeftSuffix, Box::kLeft},
                 {W::kCenterSuffix, Box::kCenter},     {W::kRightSuffix, Box::kRight},
                 {W::kBottomLeftSuffix, Box::kBottomLeft}, {W::kBottomSuffix, Box::kBottom},
                 {W::kBottomRightSuffix, Box::kBottomRight}};
  bool result = true;
  for (const auto& piece : kPieces) {
    // The load stands left of && so that it runs even after an earlier piece has failed; the other
    // way round, the first failure would skip the remaining pictures.
    result =
        LoadPicture(handler, attributes, std::string(W::kImageAttribute) + piece.suffix, graphics, piece.piece) &&
             result;
  }
  if (AttributeEquals(attributes, W::kStretch, W::kTrue)) graphics.SetFillMode(Graphics::CImageGraphics::kFillStretch);

  // The explicit size: what is given, fitted to the content where absent.
  const int width = GetIntAttribute(attributes, W::kWidth, -1);
  const int height = GetIntAttribute(attributes, W::kHeight, -1);
  const bool hasWidth = attributes.GetAttribute(W::kWidth) != nullptr;
  const bool hasHeight = attributes.GetAttribute(W::kHeight) != nullptr;
  // A missing, zero or negative side becomes 0 here, but only a missing one is fitted to the
  // content.
  const Core::C2DSize size(hasWidth && width > 0 ? width : 0, hasHeight && height > 0 ? height : 0);
  result = handler.PlaceWidget(box, attributes, false, size, !hasWidth, !hasHeight, true) && result;
  // With one side missing, size holds a 0 that is only a placeholder, so it is not handed to the
  // graphics.
  if (hasWidth && hasHeight) graphics.SetSize(size);
  return result;
}

// These objects are constructed during static initialization, and each ties an element name to its
// start and end handlers for the parse pass.
const CUIElementRegistration s_image(EUIPass::kParse, W::kImage, &StartImageElement, &EndWidgetElement);
const CUIElementRegistration s_imageGroupBox(EUIPass::kParse, W::kImageGroupBox, &StartImageGroupBoxElement,
                                             &EndWidgetElement);

}  // namespace

}  // namespace AppEngine
}  // namespace Pollux
