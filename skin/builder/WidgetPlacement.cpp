// The placement of every widget: a light widget inside its light parent or
// in a native host of its own, a native widget in its parent window; the
// layout cell bound to the widget; the attributes and properties every
// widget shares.
#include <memory>

#include "gui/layout/WidgetLayoutCell.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/widgets/Cursor.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIVocabulary.h"
#include "skin/elements/LinkAttributeReaders.h"

namespace Pollux {
namespace AppEngine {

namespace W = UIWords;
using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeReal;

namespace {

// A cell bound to a widget, built like a CELL: layout type, margins and
// spacing from the attributes.
template <class Cell, class Widget>
Cell* NewWidgetCell(Widget& widget, const IConstNamedAttributes& attributes) {
  // Vertical is the fallback: a missing or unknown layout type keeps it, and only the row and
  // layer stack words change it.
  int type = Layout::kVertical;
  if (AttributeEquals(attributes, W::kLayoutType, W::kRowWord)) type = Layout::kHorizontal;
  if (AttributeEquals(attributes, W::kLayoutType, W::kLayerStackWord)) type = Layout::kStack;
  // The common margin is the default for both directions, and a specific one overrides it. With a
  // margin of 4 and a horizontal margin of 10, the cell gets 10 horizontally and 4 vertically.
  const int margin = GetIntAttribute(attributes, W::kMargin, 0);
  return new Cell(widget, GetIntAttribute(attributes, W::kHMargin, margin),
                  GetIntAttribute(attributes, W::kVMargin, margin), GetIntAttribute(attributes, W::kSpacing, 0), type);
}

// The base size matters only in a direction that does not fit its content. If just the width fits,
// the whole size is still passed on; if both directions fit, or useSize is false, the cell keeps
// its own base size.
void ApplyFitting(Layout::IGroupLayoutCell& cell, const Core::C2DSize& size, bool fitWidth, bool fitHeight,
                  bool useSize) {
  cell.SetFitWidthToContent(fitWidth);
  cell.SetFitHeightToContent(fitHeight);
  if ((!fitWidth || !fitHeight) && useSize) cell.SetBaseSize(size);
}

}  // namespace

// ------------------------------------------------------------ placement

bool CSkinUIElementsHandler::PlaceWidget(GUI::ILightWidget* widget, const IConstNamedAttributes& attributes,
                                         bool interactive, const Core::C2DSize& size, bool fitWidth,
                                         bool fitHeight, bool useSize) {
  // A null widget fails before anything is registered or pushed as a parent.
  if (widget == nullptr) return false;
  // The default depends on the kind of widget: an interactive one takes the mouse unless the
  // attribute says false, and any other one takes it only if the attribute says true.
  const bool sensitive = interactive ? !AttributeEquals(attributes, W::kMouseSensitive, W::kFalse)
                                     : AttributeEquals(attributes, W::kMouseSensitive, W::kTrue);
  GUI::ILightWidget* lightParent = GetCurrentLightParent();
  // The widget stays light only if there is a light parent, light mode is on and the skin does not
  // ask for a system widget. If any of these fails, it goes into a native host below.
  if (lightParent != nullptr && m_baseState.lightMode && !AttributeEquals(attributes, W::kSystemWidget, W::kTrue)) {
    bool result = ApplyLightWidgetAttributes(*widget, attributes);
    // A failed cell makes the result false but does not stop the placement: the widget still joins
    // its parent and becomes the current parent, so that its children have somewhere to go.
    result = CreateLightWidgetLayoutCell(*widget, attributes, size, fitWidth, fitHeight, useSize) != nullptr &&
             result;
    lightParent->AddChild(widget, true);
    m_skinUI->AddLightWidget(widget);
    PushParentWidget(nullptr, widget);
    widget->SetMouseSensitive(sensitive);
    return result;
  }
  auto* adapter = new GUI::CLightWidgetAdapter(widget, true);
  m_skinUI->AddNativeWidget(adapter);
  // On this path the shared attributes go to the adapter, so cursor, visibility, opacity and the
  // published properties are the host's and not the hosted widget's. The mouse sensitivity below
  // follows the same rule.
  bool result = ApplyNativeWidgetAttributes(*adapter, attributes);
  result = PlaceLightWidgetHost(*adapter, *widget, attributes, size, fitWidth, fitHeight, useSize) && result;
  adapter->SetMouseSensitive(sensitive);
  return result;
}

// The adapter is the widget the cell is bound to, while both it and the hosted widget are pushed
// as parents: native children find the adapter and light children the hosted widget. A failed cell
// still leaves the host queued and pushed, and only the result tells of it.
bool CSkinUIElementsHandler::PlaceLightWidgetHost(GUI::CLightWidgetAdapter& adapter, GUI::ILightWidget& hosted,
                                                  const IConstNamedAttributes& attributes, const Core::C2DSize& size,
                                                  bool fitWidth, bool fitHeight, bool useSize) {
  GUI::CWidgetLayoutCell* cell = CreateWidgetLayoutCell(adapter, attributes, size, fitWidth, fitHeight, useSize);
  // The reference is the light parent around this widget, so it has to be read before
  // PushParentWidget changes the current parents.
  if (cell != nullptr) cell->SetReferenceWidget(GetCurrentLightParent());
  QueueOpenWidget(adapter);
  PushParentWidget(&adapter, &hosted);
  return cell != nullptr;
}

// The shared widget attributes are not applied here, unlike in PlaceWidget. With opens false the
// widget is registered and pushed but not queued for opening.
bool CSkinUIElementsHandler::PlaceNativeWidget(GUI::ICreatableWidget* widget, const IConstNamedAttributes& attributes,
                                               const Core::C2DSize& size, bool fitWidth, bool fitHeight, bool useSize,
                                               bool opens) {
  if (widget == nullptr) return false;
  GUI::CWidgetLayoutCell* cell = CreateWidgetLayoutCell(*widget, attributes, size, fitWidth, fitHeight, useSize);
  if (cell != nullptr) cell->SetReferenceWidget(GetCurrentLightParent());
  if (opens) QueueOpenWidget(*widget);
  m_skinUI->AddNativeWidget(widget);
  // A native widget is pushed without a light partner, so light widgets placed directly inside it
  // get hosts of their own.
  PushParentWidget(widget, nullptr);
  return cell != nullptr;
}

// -------------------------------------------------------- widget cells

template <class Cell>
bool CSkinUIElementsHandler::PublishWidgetVisibility(Cell& cell, const IConstNamedAttributes& attributes) {
  // Visibility is published through the cell and not the widget, with 0 for Hide and 1 for Show.
  // PlaceWidget applies the shared attributes before it makes the cell, so a visible attribute has
  // already reached the widget when the starting value is read.
  const std::string id = PropertyId(attributes, ".visible");
  return PublishParam(id, [&] {
    return MakeLimitedCaptureValueWrapper(&cell,
                                          MakePropertyInfo(id.c_str(), kParamTypeBoolean, 0, 1,
                                                           cell.IsWidgetVisible() ? 1 : 0, NewLabelsText("Hide;Show")),
                                          &Cell::IsWidgetVisible, &Cell::SetWidgetVisible);
  });
}

// Returns null if any step fails, which callers turn into a false result. The cell is handed to
// AddLayoutCell even after the group attributes failed, but visibility is published only when both
// steps succeeded.
GUI::CWidgetLayoutCell* CSkinUIElementsHandler::CreateWidgetLayoutCell(GUI::IWidget& widget,
                                                                       const IConstNamedAttributes& attributes,
                                                                       const Core::C2DSize& size, bool fitWidth,
                                                                       bool fitHeight, bool useSize) {
  auto* cell = NewWidgetCell<GUI::CWidgetLayoutCell>(widget, attributes);
  ApplyFitting(*cell, size, fitWidth, fitHeight, useSize);
  // Margins, spacing, layout type and internal alignment are the content
  // group's, where the children go.
  bool result = ApplyGroupLayoutAttributes(cell->GetContentGroup(), *cell, attributes);
  result = AddLayoutCell(cell, attributes) && result;
  if (result) result = PublishWidgetVisibility(*cell, attributes);
  return result ? cell : nullptr;
}

// This follows the steps of the native version, except that the light cell is itself the group its
// children go into, so the group attributes are applied to it directly.
GUI::CLightWidgetLayoutCell* CSkinUIElementsHandler::CreateLightWidgetLayoutCell(
    GUI::ILightWidget& widget, const IConstNamedAttributes& attributes, const Core::C2DSize& size, bool fitWidth,
    bool fitHeight, bool useSize) {
  auto* cell = NewWidgetCell<GUI::CLightWidgetLayoutCell>(widget, attributes);
  ApplyFitting(*cell, size, fitWidth, fitHeight, useSize);
  bool result = ApplyGroupLayoutAttributes(*cell, attributes);
  result = AddLayoutCell(cell, attributes) && result;
  if (result) result = PublishWidgetVisibility(*cell, attributes);
  return result ? cell : nullptr;
}

// ----------------------------------------------------- common attributes

void CSkinUIElementsHandler::ApplyCommonWidgetAttributes(GUI::IWidgetBase& widget,
                                                         const IConstNamedAttributes& attributes) {
  // The cursor object belongs to this method and is destroyed when it returns. Without a cursor
  // attribute to build one from, the widget's cursor is left untouched.
  std::unique_ptr<GUI::CCursor> cursor(GetCursorAttribute(attributes));
  if (cursor) widget.SetCursor(cursor.get());
  // An absent attribute leaves the widget's own state alone, while a present one shows the widget
  // unless it says false. Focus on mouse over follows the same rule.
  if (attributes.GetAttribute(W::kVisible) != nullptr) {
    widget.SetVisible(!AttributeEquals(attributes, W::kVisible, W::kFalse));
  }
  if (attributes.GetAttribute(W::kAutoFocus) != nullptr) {
    widget.SetFocusOnMouseOver(!AttributeEquals(attributes, W::kAutoFocus, W::kFalse));
  }
}

bool CSkinUIElementsHandler::ApplyNativeWidgetAttributes(GUI::IWidget& widget,
                                                         const IConstNamedAttributes& attributes) {
  ApplyCommonWidgetAttributes(widget, attributes);
  // Type 2 is the default, and the offscreen attribute can lower it to 1 or 0. The loop then lets
  // either older-style switch force 0 when present and not true: card with buffered set to false
  // ends at 0. A true value never raises the type, so none with buffered set to true stays 0.
  int offscreen = 2;
  if (AttributeEquals(attributes, W::kOffscreenType, W::kCard)) offscreen = 1;
  if (AttributeEquals(attributes, W::kOffscreenType, W::kNone)) offscreen = 0;
  for (const char* name : {W::kAntiFlicker, W::kBuffered}) {
    if (attributes.GetAttribute(name) != nullptr && !AttributeEquals(attributes, name, W::kTrue)) offscreen = 0;
  }
  widget.SetOffscreenType(offscreen);
  if (m_skinUI->GetRefreshPriority() > 1) widget.SetImmediateUpdate(true);
  bool result = ReadEnabledAttribute(m_modelFactory, widget, attributes, nullptr);
  double opacity = 1.0;
  // Opacity is set only when the attribute could be read; otherwise the widget keeps its own and
  // the 1.0 goes unused.
  if (ReadOpacityAttribute(attributes, W::kOpacity, opacity)) widget.SetOpacity(static_cast<float>(opacity));
  return PublishWidgetProperties(widget, attributes) && result;
}

bool CSkinUIElementsHandler::ApplyLightWidgetAttributes(GUI::ILightWidget& widget,
                                                        const IConstNamedAttributes& attributes) {
  ApplyCommonWidgetAttributes(widget, attributes);
  bool result = ReadEnabledAttribute(m_modelFactory, widget, attributes, nullptr);
  double opacity = 1.0;
  if (ReadOpacityAttribute(attributes, W::kOpacity, opacity)) widget.SetOpacity(static_cast<float>(opacity));
  // The buffered attribute wins over the anti-flicker one whenever it is present: buffered false
  // with anti-flicker true gives no buffering. With neither, a light widget is unbuffered.
  const char* buffered = attributes.GetAttribute(W::kBuffered) != nullptr ? W::kBuffered : W::kAntiFlicker;
  widget.SetBuffered(AttributeEquals(attributes, buffered, W::kTrue));
  return PublishWidgetProperties(widget, attributes) && result;
}

// The calls are chained with &&, so the first failure ends the publishing. Opacity starts from the
// widget's current value, which is why both callers set it beforehand; mouse over and focus start
// at 0.
bool CSkinUIElementsHandler::PublishWidgetProperties(GUI::IWidgetBase& widget,
                                                     const IConstNamedAttributes& attributes) {
  // Both pointers refer to the same widget: mouse over is a member of IWidgetBase, while focus and
  // opacity are members of IObject.
  GUI::IWidgetBase* owner = &widget;
  GUI::IObject* object = &widget;
  const std::string mouseOver = PropertyId(attributes, ".mouse_over");
  const std::string focus = PropertyId(attributes, ".focus");
  const std::string opacity = PropertyId(attributes, ".opacity");
  return PublishConstParam(mouseOver,
                           [&] {
                             return DataModel::MakeConstCaptureValueWrapper(
                                 owner, MakePropertyInfo(mouseOver.c_str(), kParamTypeBoolean, 0, 1, 0),
                                 &GUI::IWidgetBase::IsMouseOver, &widget.GetMouseOverChangedEvent());
                           }) &&
         PublishParam(focus,
                      [&] {
                        return MakeLimitedCaptureValueWrapper(
                            object, MakePropertyInfo(focus.c_str(), kParamTypeBoolean, 0, 1, 0),
                            &GUI::IObject::HasFocus, &GUI::IObject::SetFocus, &widget.GetFocusChangedEvent());
                      }) &&
         PublishParam(opacity, [&] {
           return MakeLimitedCaptureValueWrapper(
               object, MakePropertyInfo(opacity.c_str(), kParamTypeReal, 0, 1, widget.GetOpacity()),
               &GUI::IObject::GetOpacity, &GUI::IObject::SetOpacity, &widget.GetOpacityChangedEvent());
         });
}

}  // namespace AppEngine
}  // namespace Pollux
