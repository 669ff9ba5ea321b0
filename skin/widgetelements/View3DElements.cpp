// VIEW_3D and the 3-D objects written inside it: COLOR_SURFACE_3D,
// XY_CURVES_3D and GRID_3D. The view is a native widget placed like any
// other, showing a root group; each object element adds its object to the
// current 3-D container (the view's group, or the object element it is
// written in) and is the container of the elements inside it. The view's
// ratios and viewpoint are published as writable properties (persistent on
// request), its driver texts as read-only strings.
#include <memory>
#include <string>

#include "gui/opengl/ColorSurface3D.h"
#include "gui/opengl/Grid3D.h"
#include "gui/opengl/ObjectViewer3D.h"
#include "gui/opengl/XYZCurves3D.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIElementRegistry.h"
#include "skin/builder/UIVocabulary.h"
#include "skin/widgetelements/ElementRules.h"

namespace Pollux {
namespace AppEngine {

namespace {

namespace W = UIWords;
using DataModel::GUIWidgets::C3DColorSurface;
using DataModel::GUIWidgets::C3DGrid;
using DataModel::GUIWidgets::C3DXYZCurves;
using DataModel::GUIWidgets::E3DDrawStyle;
using GUI::OpenGL::C3DCompositeObject;
using GUI::OpenGL::CGUI3DObjectViewer;
using GUI::OpenGL::COpenGLWidget;
using GUI::OpenGL::I3DObject;

constexpr const char* kPersistentViewpoint = "persistent_viewpoint";
constexpr const char* kLowColor = "low_color";
constexpr const char* kHighColor = "high_color";
constexpr const char* kXCurvePrefix = "x_curve.";
constexpr const char* kYCurvePrefix = "y_curve.";

// The six viewpoint attributes, which are also the suffixes of their
// properties: getter, setter, changed event, range and default.
struct CViewpointAxis {
  const char* name;
  float (COpenGLWidget::*get)() const;
  void (COpenGLWidget::*set)(float);
  Core::IEventProvider& (COpenGLWidget::*changed)();
  double minimum;
  double maximum;
  double defaultValue;
  bool rotation;
};

const CViewpointAxis kViewpoint[] = {
    {"transform.rx", &COpenGLWidget::GetAngleX, &COpenGLWidget::SetAngleX, &COpenGLWidget::GetAngleXChangedEvent,
     -180, 180, 0, true},
    {"transform.ry", &COpenGLWidget::GetAngleY, &COpenGLWidget::SetAngleY, &COpenGLWidget::GetAngleYChangedEvent,
     -180, 180, 0, true},
    {"transform.rz", &COpenGLWidget::GetAngleZ, &COpenGLWidget::SetAngleZ, &COpenGLWidget::GetAngleZChangedEvent,
     -180, 180, 0, true},
    {"transform.tx", &COpenGLWidget::GetTranslationX, &COpenGLWidget::SetTranslationX,
     &COpenGLWidget::GetTranslationXChangedEvent, -10, 10, 0, false},
    {"transform.ty", &COpenGLWidget::GetTranslationY, &COpenGLWidget::SetTranslationY,
     &COpenGLWidget::GetTranslationYChangedEvent, -10, 10, 0, false},
    {"transform.tz", &COpenGLWidget::GetTranslationZ, &COpenGLWidget::SetTranslationZ,
     &COpenGLWidget::GetTranslationZChangedEvent, -20, 0, -2, false},
};

struct CRatioAxis {
  const char* name;
  float (COpenGLWidget::*get)() const;
  void (COpenGLWidget::*set)(float);
};

const CRatioAxis kRatios[] = {
    {"x_ratio", &COpenGLWidget::GetScaleX, &COpenGLWidget::SetScaleX},
    {"y_ratio", &COpenGLWidget::GetScaleY, &COpenGLWidget::SetScaleY},
    {"z_ratio", &COpenGLWidget::GetScaleZ, &COpenGLWidget::SetScaleZ},
};

std::string Suffix(const char* name) { return std::string(".") + name; }

float ReadFloat(const IConstNamedAttributes& attributes, const char* name, double defaultValue) {
  return static_cast<float>(GetDoubleAttribute(attributes, name, defaultValue));
}

// The view's ratios, viewpoint and driver texts, when the element has an id.
bool PublishViewProperties(CSkinUIElementsHandler& handler, CGUI3DObjectViewer& view,
                           const IConstNamedAttributes& attributes, bool persistent) {
  bool result = true;
  for (const CRatioAxis& axis : kRatios) {
    const std::string id = CSkinUIElementsHandler::PropertyId(attributes, Suffix(axis.name).c_str());
    result = handler.PublishParam(id, [&] {
               return MakeLimitedCaptureValueWrapper(
                   &view, MakePropertyInfo(id.c_str(), 2, 0, 1, (view.*axis.get)()), axis.get, axis.set);
             }) &&
             result;
  }
  // Turning the view is a gesture of the whole skin.
  handler.GetSkinUI().AddCaptureSource(view.GetCapture());
  for (const CViewpointAxis& axis : kViewpoint) {
    const std::string id = CSkinUIElementsHandler::PropertyId(attributes, Suffix(axis.name).c_str());
    const bool published = handler.GetParamMask(id) != 0;
    result = handler.PublishParam(id, [&] {
               return MakeLimitedCaptureValueWrapper(
                   &view, MakePropertyInfo(id.c_str(), 2, axis.minimum, axis.maximum, (view.*axis.get)()), axis.get,
                   axis.set, &(view.*axis.changed)());
             }) &&
             result;
    if (persistent && published) handler.GetModelFactory().AddPersistentId(id.c_str());
  }
  return handler.PublishRendererTexts(view, attributes) && result;
}

bool StartView3DElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  if (handler.GetCurrent3DContainer() != nullptr) {
    handler.Log(0, "Cannot instantiate a 3D viewer within another");
    return false;
  }
  auto* root = new C3DCompositeObject;
  handler.Push3DContainer(root);
  auto* view = new CGUI3DObjectViewer(root);

  for (const CRatioAxis& axis : kRatios) (view->*axis.set)(ReadFloat(attributes, axis.name, 1.0));
  view->SetDefaultTranslationX(ReadFloat(attributes, "transform.tx", 0.0));
  view->SetDefaultTranslationY(ReadFloat(attributes, "transform.ty", 0.0));
  view->SetDefaultTranslationZ(ReadFloat(attributes, "transform.tz", -2.0));
  view->SetDefaultAngleX(ReadFloat(attributes, "transform.rx", 0.0));
  view->SetDefaultAngleY(ReadFloat(attributes, "transform.ry", 0.0));
  view->SetDefaultAngleZ(ReadFloat(attributes, "transform.rz", 0.0));
  // The viewpoint from the attributes is also where a reset returns to.
  view->ResetView();

  const int width = GetIntAttribute(attributes, W::kWidth, -1);
  const int height = GetIntAttribute(attributes, W::kHeight, -1);
  const Core::C2DSize size(width < 0 ? 0 : width, height < 0 ? 0 : height);
  const bool persistent = AttributeEquals(attributes, kPersistentViewpoint, W::kTrue);

  bool result = true;
  // Each view holds a window, a rendering context and buffers of its size,
  // and the driver cannot survive a failed allocation: past the skin's
  // bounds a view is refused before it asks for any. A refused view makes
  // no window and draws nothing, but is built and placed (its objects and
  // properties with it), and the skin goes on: the first refusal of each
  // kind is said as a warning, so that views repeated in items do not each
  // raise a report. The window is asked about first, since every other
  // refusal leaves the view without one: it is counted only for a view
  // that renders.
  std::shared_ptr<CSkinBounds> bounds = handler.GetParser().GetBounds();
  const bool sizeAllowed = COpenGLWidget::IsViewSizeAllowed(size);
  const std::string sizeText = std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels";
  if (!bounds->HasRoom(ESkinBound::kNativeWindows)) {
    handler.SayNativeWindowRefused();
    view->RefuseRendering();
  } else if (sizeAllowed && !view->ReserveBuffers(size)) {
    const std::string what = "a view of " + sizeText;
    bounds->SayRefusal(ESkinBound::kPictures,
                       bounds->DescribeRefusal(ESkinBound::kPictures, W::kView3D, what.c_str(), "it draws nothing"));
    view->RefuseRendering();
  } else if (!bounds->ChargeView3D()) {
    bounds->SayRefusal(ESkinBound::kViews3D,
                       bounds->DescribeRefusal(ESkinBound::kViews3D, W::kView3D, "the view", "it draws nothing"));
    view->RefuseRendering();
  } else if (!sizeAllowed) {
    // Too large a view asks for no buffer until it is smaller.
    const std::string largest = std::to_string(COpenGLWidget::kMaxViewSide);
    handler.Log(Core::IMessageLog::kWarning,
                (std::string(W::kView3D) + ": a view of " + sizeText + " is larger than the largest 3-D view, " +
                 largest + " x " + largest + "; it draws nothing while it is that large.")
                    .c_str());
  }
  if (!view->IsRenderingRefused()) {
    // Buffers that grow with the view past the bound later are refused the
    // same way, the view drawing nothing while they do not fit.
    std::weak_ptr<CSkinBounds> sayer = bounds;
    view->SetBufferRefusalHandler([sayer] {
      if (std::shared_ptr<CSkinBounds> held = sayer.lock())
        held->SayRefusal(ESkinBound::kPictures,
                         held->DescribeRefusal(ESkinBound::kPictures, W::kView3D, "the pictures of a view",
                                               "it draws nothing while they do not fit"));
    });
  }
  if (!CSkinUIElementsHandler::PropertyId(attributes, "").empty())
    result = PublishViewProperties(handler, *view, attributes, persistent) && result;
  result = handler.ApplyNativeWidgetAttributes(*view, attributes) && result;
  result = handler.PlaceNativeWidget(view, attributes, size, width < 0, height < 0, true,
                                     !view->IsRenderingRefused()) &&
           result;
  return result;
}

bool EndView3DElement(CSkinUIElementsHandler& handler) {
  handler.Pop3DContainer();
  handler.PopParentWidget();
  handler.PopCellAndTextStyle();
  handler.EndElement();
  return true;
}

// The pre-parse of VIEW_3D: a persistent viewpoint is always published.
bool ReferenceViewpointIds(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  if (!AttributeEquals(attributes, kPersistentViewpoint, W::kTrue)) return true;
  for (const CViewpointAxis& axis : kViewpoint) {
    const std::string id = CSkinUIElementsHandler::PropertyId(attributes, Suffix(axis.name).c_str());
    if (!id.empty()) handler.GetModelFactory().AddReference(id.c_str());
  }
  return true;
}

// Opacity, visibility and position of a 3-D object, and its properties
// .opacity and .visible (both attempted).
bool Apply3DObjectAttributes(CSkinUIElementsHandler& handler, I3DObject& object,
                             const IConstNamedAttributes& attributes) {
  object.SetOpacity(ReadFloat(attributes, W::kOpacity, 1.0));
  object.SetVisible(!AttributeEquals(attributes, W::kVisible, W::kFalse));
  object.SetPosition(ReadFloat(attributes, "x_position", 0.0), ReadFloat(attributes, "y_position", 0.0),
                     ReadFloat(attributes, "z_position", 0.0));
  const std::string opacityId = CSkinUIElementsHandler::PropertyId(attributes, ".opacity");
  const bool opacity = handler.PublishParam(opacityId, [&] {
    return MakeLimitedCaptureValueWrapper(&object, MakePropertyInfo(opacityId.c_str(), 2, 0, 1, object.GetOpacity()),
                                          &I3DObject::GetOpacity, &I3DObject::SetOpacity);
  });
  const std::string visibleId = CSkinUIElementsHandler::PropertyId(attributes, ".visible");
  const bool visible = handler.PublishParam(visibleId, [&] {
    return MakeLimitedCaptureValueWrapper(
        &object,
        MakePropertyInfo(visibleId.c_str(), 0, 0, 1, object.IsVisible() ? 1 : 0, NewLabelsText("false;true")),
        &I3DObject::IsVisible, &I3DObject::SetVisible);
  });
  return opacity && visible;
}

// The common frame of the object elements: the object joins the current
// container and becomes the container of what is written inside it.
// Null (nothing created) outside a view.
template <class Object, class Make>
Object* Start3DObject(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes, Make make,
                      bool& result) {
  I3DObject* container = handler.GetCurrent3DContainer();
  if (container == nullptr) {
    handler.Log(0, "Cannot create 3D Object outside of a 3D Viewer");
    result = false;
    return nullptr;
  }
  Object* object = make();
  container->AddChild(object);
  handler.Push3DContainer(object);
  result = Apply3DObjectAttributes(handler, *object, attributes);
  return object;
}

bool End3DObjectElement(CSkinUIElementsHandler& handler) {
  handler.Pop3DContainer();
  handler.EndElement();
  return true;
}

// draw_style reads 1 (wireframe) or 2 (solid); points draw, but are not
// offered.
constexpr CElementProperty kDrawStyleProperty{".draw_style", nullptr, 1, 2, nullptr};

bool StartColorSurface3DElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  bool result = true;
  C3DColorSurface* surface = Start3DObject<C3DColorSurface>(
      handler, attributes, [&] { return new C3DColorSurface(handler.GetSkinModel().GetMissingSurface()); }, result);
  if (surface == nullptr) return false;
  handler.ConnectSurface(surface->GetSurfaceViewer(), attributes);
  result = handler.ApplySurfaceViewerAttributes(surface->GetSurfaceViewer(), attributes, nullptr) && result;
  surface->SetLowColor(GetColorAttribute(attributes, kLowColor, Graphics::CRGBColor(0, 0, 0)));
  surface->SetHighColor(GetColorAttribute(attributes, kHighColor, Graphics::CRGBColor(255, 255, 255)));
  surface->SetDrawStyle(static_cast<E3DDrawStyle>(CSkinUIElementsHandler::ReadDrawStyle(attributes, nullptr)));
  const std::string id = CSkinUIElementsHandler::PropertyId(attributes, kDrawStyleProperty.suffix);
  result = handler.PublishParam(id, [&] {
             DataModel::Objects::CParamInfo info =
                 MakePropertyInfo(id.c_str(), 1, 1, 2, static_cast<double>(surface->GetDrawStyle()),
                                  new DataModel::Objects::CEnumToText("wireframe;solid", 1));
             return MakeLimitedCaptureValueWrapper(surface, info, &C3DColorSurface::GetDrawStyleNumber,
                                                   &C3DColorSurface::SetDrawStyleNumber);
           }) &&
           result;
  return result;
}

bool StartXYCurves3DElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  bool result = true;
  C3DXYZCurves* curves = Start3DObject<C3DXYZCurves>(
      handler, attributes,
      [&] {
        DataModel::IConstCaptureCurve& missing = handler.GetSkinModel().GetMissingCurve();
        return new C3DXYZCurves(missing, missing);
      },
      result);
  if (curves == nullptr) return false;
  handler.ConnectCurve(curves->GetXCurveViewer(), attributes, kAxisPrefixes[0]);
  handler.ConnectCurve(curves->GetYCurveViewer(), attributes, kAxisPrefixes[1]);
  result = handler.ApplyCurveViewerAttributes(curves->GetXCurveViewer(), attributes, kXCurvePrefix) && result;
  result = handler.ApplyCurveViewerAttributes(curves->GetYCurveViewer(), attributes, kYCurvePrefix) && result;
  curves->SetColor(GetColorAttribute(attributes, W::kColor, handler.GetCurrentTextColor()));
  curves->SetPositionsCount(GetIntAttribute(attributes, W::kPositionsCount, C3DXYZCurves::kDefaultPoints));
  result = PublishElementProperty(handler, attributes, kPositionsCountProperty, *curves,
                                  &C3DXYZCurves::GetPositionsCount, &C3DXYZCurves::SetPositionsCount) &&
           result;
  return result;
}

bool StartGrid3DElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  bool result = true;
  C3DGrid* grid = Start3DObject<C3DGrid>(
      handler, attributes,
      [&] {
        const auto& missing = handler.GetSkinModel().GetMissingParam().GetParamInfo();
        return new C3DGrid(missing, missing, missing);
      },
      result);
  if (grid == nullptr) return false;
  DataModel::Controls::CParamViewerConfig* axes[] = {&grid->GetXAxis(), &grid->GetYAxis(), &grid->GetZAxis()};
  for (int axis = 0; axis < 3; ++axis) {
    // An axis without description id keeps the placeholder's.
    const std::string idName = PrefixedAttributeName(kAxisPrefixes[axis], W::kParamInfoId);
    if (attributes.GetAttribute(idName.c_str()) != nullptr)
      handler.ConnectParamInfo(*axes[axis], attributes, kAxisPrefixes[axis]);
    result = handler.ApplyViewerConfigAttributes(axes[axis], attributes, kAxisPrefixes[axis]) && result;
  }
  return result;
}

const CUIElementRegistration s_view3D(EUIPass::kParse, W::kView3D, &StartView3DElement, &EndView3DElement);
const CUIElementRegistration s_xyCurves3D(EUIPass::kParse, W::kXYCurves3D, &StartXYCurves3DElement,
                                          &End3DObjectElement);
const CUIElementRegistration s_colorSurface3D(EUIPass::kParse, W::kColorSurface3D, &StartColorSurface3DElement,
                                              &End3DObjectElement);
const CUIElementRegistration s_grid3D(EUIPass::kParse, W::kGrid3D, &StartGrid3DElement, &End3DObjectElement);
const CUIElementRegistration s_view3DReferences(EUIPass::kPreParse, W::kView3D, &ReferenceViewpointIds);

}  // namespace

}  // namespace AppEngine
}  // namespace Pollux
