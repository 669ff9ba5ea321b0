// Image attributes: a picture file named by an attribute, with its mask and
// its mouse mask named by the attribute's name followed by suffixes.
#include <memory>
#include <string>

#include "core/system/FileSystem.h"
#include "graphics/imagefiles/ImageFiles.h"
#include "graphics/images/GraphicResourcesManager.h"
#include "graphics/images/PictureBudget.h"
#include "skin/bounds/SkinBounds.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIVocabulary.h"

namespace Pollux {
namespace AppEngine {

namespace W = UIWords;

namespace {

// The path an attribute names, resolved against the skin's folder.
std::unique_ptr<char[]> ResolvedPath(const IConstNamedAttributes& attributes, const std::string& name,
                                     const char* rootFolder) {
  return std::unique_ptr<char[]>(GetPathAttribute(attributes, name.c_str(), rootFolder));
}

}  // namespace

bool CSkinUIElementsHandler::LoadImageAttribute(const IConstNamedAttributes& attributes, const char* name,
                                                std::unique_ptr<Graphics::ISharedImage>& image,
                                                std::unique_ptr<Graphics::ISharedBitmap>& mouseMask) {
  image.reset();
  mouseMask.reset();
  if (name == nullptr || m_imageResources == nullptr) return false;
  const char* root = m_parser->GetRootFolder();
  const std::unique_ptr<char[]> path = ResolvedPath(attributes, name, root);
  if (!path) return false;
  const std::string maskName = std::string(name) + W::kMaskSuffix;
  const std::unique_ptr<char[]> maskPath = ResolvedPath(attributes, maskName, root);
  bool transparent = false;
  Graphics::CPictureBudget& budget = GetBounds().GetPictures();
  // A picture the skin's bounds refuse is said as such, a mask's refusal
  // too, though its picture still shows.
  int refusals = budget.GetRefusals();
  const auto refused = [&](const char* kind, const char* file, const std::string& attribute, const char* consequence) {
    if (budget.GetRefusals() == refusals) return false;
    refusals = budget.GetRefusals();
    // Said once for each picture, however many elements name it.
    const std::string what = std::string("the ") + kind + " '" + file + "' (" + attribute + ")";
    CSkinBounds& bounds = GetBounds();
    bounds.SayRefusal(what, bounds.DescribeRefusal(ESkinBound::kPictures, m_parser->GetCurrentElementName(),
                                                   what.c_str(), consequence));
    return true;
  };
  image.reset(m_imageResources->GetMaskedImage(path.get(), maskPath.get(), &transparent, &budget));
  if (!image) {
    // Like a broken picture, a refused one leaves its element without it.
    if (!refused("image", path.get(), name, nullptr)) LogUnloadedImage(path.get(), name, true);
    return false;
  }
  if (maskPath && !refused("mask", maskPath.get(), maskName, "the picture shows unmasked"))
    LogUnloadedImage(maskPath.get(), maskName.c_str(), false);
  const std::string mouseName = std::string(name) + W::kMouseSuffix + W::kMaskSuffix;
  const std::unique_ptr<char[]> mousePath = ResolvedPath(attributes, mouseName, root);
  if (mousePath) {
    LogUnloadedImage(mousePath.get(), mouseName.c_str(), false);
    mouseMask.reset(m_imageResources->GetBitmap(mousePath.get(), &budget));
    refused("mouse mask", mousePath.get(), mouseName, "the whole picture takes the mouse");
  } else if (transparent) {
    mouseMask.reset(m_imageResources->GetAlphaMask(path.get(), &budget));
    refused("mouse mask made from the alpha of", path.get(), name, "the whole picture takes the mouse");
  }
  return transparent;
}

void CSkinUIElementsHandler::LogUnloadedImage(const char* path, const char* attributeName, bool failed) {
  // The readers open only regular files of a bounded size: anything else
  // was refused unopened, and the line says what the path named.
  const uint64_t bound = Graphics::kMaximumPictureFileBytes;
  const CoreUtilities::EFileCheck check = CoreUtilities::CheckRegularFile(path, bound);
  if (!failed && check == CoreUtilities::EFileCheck::kRegular) return;
  std::string text = m_parser->GetCurrentElementName();
  text += std::string(": cannot load the image '") + path + "' (" + attributeName + ")";
  if (check != CoreUtilities::EFileCheck::kRegular) text += ": " + CoreUtilities::DescribeFileCheck(check, bound);
  Log(1, (text + ".").c_str());
}

void CSkinUIElementsHandler::StoreElementImage(Graphics::CImageGraphics& target, int /*index*/,
                                               const Graphics::ISharedImage* image,
                                               const Graphics::ISharedBitmap* mask, bool alpha) {
  if (alpha) {
    target.SetAlphaImage(image, mask, 255);
  } else {
    target.SetImage(image, mask);
  }
}

}  // namespace AppEngine
}  // namespace Pollux
