// The elements handler of a skin's widget section: the object whose member
// functions the skin parser calls for every widget-section element. It keeps
// the layout state while the parser walks the document (where the next cell
// goes, which widget adopts the next widget, the inherited font and text
// colour), places every widget in a layout cell bound to it, applies the
// attributes all widgets share and publishes properties of what it built as
// skin parameters. It embeds the model-section builder, so one document
// carries both sections. GUI thread only.
//
// The handler is built in parts, one file per family of elements; each
// family declares its member functions here and defines them in its own
// .cpp file:
//   SkinUIElementsHandler.cpp  construction, reset, the open list, states,
//                              the completion of a skin
//   ElementRegistration.cpp    the handlers of both passes in the parser
//   ReferenceCollectors.cpp    the pre-parse pass: ids the skin refers to
//   ImageAttributes.cpp        image attributes with their masks
//   HandlerStacks.cpp          the stacks and the per-element records
//   LayoutElements.cpp         COLUMN, ROW, CELL, LAYER_STACK, TABLE, TABLE_ROW
//   WidgetPlacement.cpp        placement, widget cells, common attributes
//   PropertyPublication.cpp    publication of one property
//   ObjectBindings.cpp         binding of widgets to model objects by id
//   ViewerAttributes.cpp       display mapping, curve and surface viewers,
//                              controls, meters, pushed state, state images
//   EditBoxAttributes.cpp      native edit boxes
//   TextStyle.cpp              text style, fonts, LOAD_FONT, cursors, word readers
//   CustomWidgetFactories.cpp  widget types added by the application
//   CollectionElements.cpp     COLLECTION, FOREACH and collection items
//
// How an element handler uses the frame
// -------------------------------------
// Stacks. Six stacks (group cells, tables, parent-widget pairs, 3-D
// containers, and the text style: font with text colour) fall back to the
// base state when empty. The top of the group-cell stack is where the next
// cell is added, the top of the parent stack the widget that adopts the next
// widget.
//
// Records. The parser runs an element's end handler also after its start
// handler failed, wherever it failed, and the end handlers pop a fixed set.
// So the handler keeps, per open element, a record of what that element
// pushed: each push (PushTextStyle, AddLayoutCell, the table of TABLE,
// PushParentWidget, PlaceWidget, PlaceNativeWidget, Push3DContainer) is
// counted in the record of the element whose handler runs (the parser's
// current element id), and each pop (PopParentWidget, PopCellAndTextStyle,
// PopTextStyle, PopTable, Pop3DContainer) takes only what that record still
// holds. Every end handler finishes with EndElement(), which pops whatever
// the record still holds and drops it. An element so never pops what its
// parent pushed, and the stacks are back at their depth once an element
// ends, whatever failed. Nothing has to be opened at the start: a start
// handler without end handler (LOAD_FONT) simply pushes nothing. Outside a
// parse every push and pop counts as one element's.
//
// A widget element, for example, runs:
//   start: PushTextStyle(attributes); create the widget (bound to the skin
//          model's placeholders); apply its attributes; PlaceWidget(widget,
//          attributes, interactive, size, fitWidth, fitHeight, useSize) for
//          a light widget, or ApplyNativeWidgetAttributes then
//          PlaceNativeWidget for a native one; return the and-ed result.
//   end:   EndWidgetElement() (PopParentWidget, PopCellAndTextStyle,
//          EndElement).
// Placement always leaves the widget owned (by its light parent, or by the
// CLightWidgetAdapter that hosts it, or by the skin UI for native widgets)
// and always pushes the parent pair, even when its cell failed.
//
// Publication. A property id is the element's "id", then a suffix that
// begins with '.' (PropertyId). PublishParam and PublishConstParam ask the
// exposure for the id's mask and call the given maker only when the skin
// refers to the id, so nothing is built for an unreferenced id; the wrapper
// the maker returns is registered with the skin model under the id with
// that mask, owned by the model. PropertyPublication.h has the descriptions
// and the range-limited wrappers the makers use. Read-only properties are
// answered by the wrapper from its owner until the skin model disconnects
// it, and from then on by the default its description got at publication.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/Command.h"
#include "core/geometry/Geometry2D.h"
#include "core/objects/Connect.h"
#include "core/objects/NamedAttributes.h"
#include "core/system/MessageLog.h"
#include "datamodel/actions/Action.h"
#include "datamodel/capture/CaptureKinds.h"
#include "graphics/bitmaps/BitmapInterfaces.h"
#include "graphics/color/RGBColor.h"
#include "graphics/images/ImageGraphics.h"
#include "graphics/text/SharedFont.h"
#include "gui/interfaces/LightWidget.h"
#include "gui/interfaces/Widget.h"
#include "gui/layout/LayoutInterfaces.h"
#include "skin/builder/CustomWidgetFactories.h"
#include "skin/builder/PropertyPublication.h"
#include "skin/builder/SkinWidgetOpenList.h"
#include "skin/factory/SkinModelFactory.h"
#include "skin/window/SkinUI.h"

namespace Pollux {
namespace Graphics {
class CGraphicResourcesManager;
class CTextDrawer;
}  // namespace Graphics

namespace DataModel {
namespace Controls {
class CParamViewerConfig;
class IParamViewerConfig;
class IParamViewer;
class IParamControl;
class ICurveViewer;
class ISurfaceViewer;
}  // namespace Controls
namespace GUIWidgets {
class CPushableWidgetState;
class CPushableImageWidgetGraphics;
class CParamKnobGraphics;
}  // namespace GUIWidgets
}  // namespace DataModel

namespace Layout {
class CGroupLayoutCell;
class CTableLayoutCell;
}  // namespace Layout

namespace GUI {
class CCursor;
class CLightWidgetAdapter;
class CLightWidgetLayoutCell;
class CWidgetLayoutCell;
namespace Widgets {
class CTextEditBoxBase;
}  // namespace Widgets
namespace OpenGL {
class I3DObject;
}  // namespace OpenGL
}  // namespace GUI

namespace AppEngine {

class CSkinUICollectionItemFactory;

class CSkinUIElementsHandler : public virtual ISkinWidgetOpenList {
 public:
  // What the stacks fall back to when they are empty: the values of the
  // whole skin (set by the SKIN element) or of one collection item.
  class CHandlerState {
   public:
    // No group, table, parents or 3-D container; the default GUI font with
    // weight 400 and no underline; black; light mode on.
    CHandlerState();
    CHandlerState(const CHandlerState& other);
    CHandlerState& operator=(const CHandlerState& other);

    Layout::IGroupLayoutCell* groupCell = nullptr;
    // The group's insertion cursor, saved and restored with the state.
    Layout::ILayoutCell* currentCell = nullptr;
    Layout::CTableLayoutCell* table = nullptr;
    // The table's row cursor.
    Layout::ITableLayoutRow* currentRow = nullptr;
    GUI::IWidget* nativeParent = nullptr;
    GUI::ILightWidget* lightParent = nullptr;
    GUI::IWidget* lastClosedNative = nullptr;
    GUI::ILightWidget* lastClosedLight = nullptr;
    GUI::OpenGL::I3DObject* container3D = nullptr;
    Graphics::CSharedFont font;
    Graphics::CRGBColor textColor;
    bool lightMode = true;
  };

  // How deep each stack is (tests and diagnostics).
  struct CStackDepths {
    size_t groupCells;
    size_t tables;
    size_t parents;
    size_t containers3D;
    size_t textStyles;
    size_t openElements;
    bool operator==(const CStackDepths& other) const {
      return groupCells == other.groupCells && tables == other.tables && parents == other.parents &&
             containers3D == other.containers3D && textStyles == other.textStyles &&
             openElements == other.openElements;
    }
  };

  // log (may be null), parser and skin UI are required; nothing is owned.
  // The model factory is built over the skin UI's model, with the parent
  // skin UI's model (when there is one) as its outer model. Registers the
  // handlers of the parse pass.
  CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
                         Graphics::CGraphicResourcesManager* imageResources, ISkinUI* parentSkinUI);
  CSkinUIElementsHandler(const CSkinUIElementsHandler&) = delete;
  CSkinUIElementsHandler& operator=(const CSkinUIElementsHandler&) = delete;
  // Reset first.
  ~CSkinUIElementsHandler() override;

  // Destroys the pending open commands; cuts the collection item factories
  // of the build from the open list; empties every stack (the 3-D
  // containers too), the element records and the last closed parent; resets
  // the model factory. The base state stays. After a parse cut short, the
  // next load so never reaches an object of the failed one through them.
  void Reset();

  // --------------------------------------------------------------- the passes
  // The element handlers of each pass in the parser (UIElementRegistry.h):
  // the model factory's first, then the registered widget-section handlers,
  // which replace the model factory's COLLECTION and FOREACH.
  // Last come the custom widget types: each entry that holds a factory
  // takes its name, with its record's PreParse as the pre-parse collector,
  // its record's Build as start handler and EndWidgetElement as end
  // handler.
  void RegisterPreParseHandlers();
  void RegisterParseHandlers();

  // ------------------------------------------------------- custom widgets
  // Adds a widget type under name: its elements are handed to the factory
  // from the next registration of the passes on (the skin UI factory
  // registers them at every load). An entry without factory registers
  // nothing, so the parser skips its elements as unknown. The handler
  // destroys an owned factory when it goes. False, destroying an owned
  // factory, for a null or empty name.
  bool AddCustomWidgetFactory(const char* name, ICustomWidgetFactory* factory, bool owned);
  size_t GetCustomWidgetFactoryCount() const { return m_customWidgetFactories.size(); }
  // The completion of a skin, once the whole document was read: links the
  // model (every deferred binding and connection), switches automatic layout
  // on for the root cell of the base state when the auto layout flag is set
  // (a collection item's handler, without the flag, leaves its group as the
  // collection's resize keeps it), logs "Building widgets...", runs
  // every pending open command once in insertion order (the list is empty
  // afterwards, whatever a creation answered), cuts the collection item
  // factories from the open list and answers the link's result.
  bool FinishSkin();

  // The pre-parse collectors: each records the ids its element's attributes
  // name as referenced (in the model factory's exposure) and answers true.
  // string_id.
  bool ReferenceStringId(const IConstNamedAttributes& attributes);
  // param_id.
  bool ReferenceParamId(const IConstNamedAttributes& attributes);
  // x_param_id, y_param_id, z_param_id.
  bool ReferenceXYZParamIds(const IConstNamedAttributes& attributes);
  // x_param_id, y_param_id and the zoom and offset parameters of both axes.
  bool ReferenceZoomPadIds(const IConstNamedAttributes& attributes);
  // param_info_id.
  bool ReferenceParamInfoId(const IConstNamedAttributes& attributes);
  // x_param_info_id, y_param_info_id, z_param_info_id.
  bool ReferenceXYZParamInfoIds(const IConstNamedAttributes& attributes);
  // curve_id.
  bool ReferenceCurveId(const IConstNamedAttributes& attributes);
  // x_curve_id, y_curve_id.
  bool ReferenceXYCurveIds(const IConstNamedAttributes& attributes);
  // surface_id.
  bool ReferenceSurfaceId(const IConstNamedAttributes& attributes);
  // action_id and action.
  bool ReferenceActionIds(const IConstNamedAttributes& attributes);

  // The picture of the image attribute name and its mouse mask. The file
  // the attribute names, combined with the mask that name + "_mask" names
  // (both relative to the skin's folder), through the image resources; the
  // mouse mask from the file name + "_mouse_mask" names, else, for a
  // picture that is not fully opaque, from the picture's alpha, else none.
  // Answers whether the picture has pixels that are not fully opaque. Both
  // results are new holders (null when there is none).
  // A picture that did not load, or a mask that names no regular file, is
  // logged with its path and, when it was refused unopened, what it named.
  bool LoadImageAttribute(const IConstNamedAttributes& attributes, const char* name,
                          std::unique_ptr<Graphics::ISharedImage>& image,
                          std::unique_ptr<Graphics::ISharedBitmap>& mouseMask);
  // Every picture of every element's image set goes through here: the
  // picture of the attribute name (LoadImageAttribute) stored as element
  // index of the target's set, with SetAlphaImage(index, picture, mouse
  // mask, 255) for a picture that is not fully opaque, else SetImage(index,
  // picture, mouse mask). A single image graphics has one element (index
  // 0). The set keeps its own copies. False, leaving that element as it
  // was, when no picture was loaded (a mask loaded alone is dropped).
  template <class Target>
  bool LoadElementImage(Target& target, const IConstNamedAttributes& attributes, const char* name, int index) {
    std::unique_ptr<Graphics::ISharedImage> image;
    std::unique_ptr<Graphics::ISharedBitmap> mouseMask;
    const bool alpha = LoadImageAttribute(attributes, name, image, mouseMask);
    if (!image) return false;
    StoreElementImage(target, index, image.get(), mouseMask.get(), alpha);
    return true;
  }

  // What element handlers work with.
  CSkinModelFactory& GetModelFactory() { return m_modelFactory; }
  ISkinUI& GetSkinUI() { return *m_skinUI; }
  // The skin UI the next load builds into, with its model.
  void SetSkinUI(ISkinUI* skinUI) {
    m_skinUI = skinUI;
    m_modelFactory.SetModel(&skinUI->GetSkinModel());
  }
  ISkinUI* GetParentSkinUI() const { return m_parentSkinUI; }
  ISkinModel& GetSkinModel() { return m_skinUI->GetSkinModel(); }
  CSkinParser& GetParser() { return *m_parser; }
  Core::IMessageLog* GetMessageLog() const { return m_log; }
  Graphics::CGraphicResourcesManager* GetImageResources() const { return m_imageResources; }
  // The bounds of the skin being built (the parser's): every picture the
  // handler loads counts against their pictures.
  CSkinBounds& GetBounds() const { return *m_parser->GetBounds(); }
  bool IsAutoLayout() const { return m_autoLayout; }
  void SetAutoLayout(bool autoLayout) { m_autoLayout = autoLayout; }
  // Adds a message of type 0 error, 1 warning or 2 information (level 0).
  void Log(int type, const char* text) const;

  // ---------------------------------------------------------------- open list
  // ISkinWidgetOpenList: the handler's own list.
  void AddOpenCommand(const void* key, Core::ICommand* command) override;
  bool RemoveOpenCommand(const void* key) override;
  // Where QueueOpenWidget and QueueOpenWindow queue (null: the handler's own
  // list); a collection item's handler queues in the whole skin's.
  void SetOpenList(ISkinWidgetOpenList* list) { m_openList = list != nullptr ? list : this; }
  ISkinWidgetOpenList* GetOpenList() const { return m_openList; }
  // Counts the widget's window against the skin's bounds (ChargeNativeWindow)
  // and queues its creation in the current light parent, else in the
  // current native parent, above the last closed native widget, keyed by
  // the widget's IChildCreate. Nothing without a parent or past the bound
  // (the widget then never makes a window): false.
  bool QueueOpenWidget(GUI::ICreatableWidget& widget);
  // The same for a native window, without previous sibling; opened (may be
  // empty) runs once its window exists.
  bool QueueOpenWindow(GUI::IChildCreate& window, std::function<void()> opened = nullptr);
  // Counts one native window of the current element against the skin's
  // bounds: false past the bound, the refusal said once per skin as a
  // warning ("<element>: the window is refused, past the skin's bound of
  // <n> native windows; it draws nothing.").
  bool ChargeNativeWindow();
  // The refusal ChargeNativeWindow says, for a widget that checked the
  // bound itself (HasRoom).
  void SayNativeWindowRefused();
  // What says, against the current element, that the system refused its
  // window when the queued creation runs.
  CWindowFailureReport MakeWindowFailureReport() const;
  // Executes the handler's own pending commands in insertion order and
  // destroys them (the completion of a skin).
  void OpenQueuedWidgets();
  size_t GetPendingOpenCount() const { return m_openCommands.size(); }

  // ------------------------------------------------------------------- states
  // Copies the state into the base state; moves the state's group to its
  // saved cell and its table to its saved row; the last closed parent
  // becomes the state's.
  void SetBaseState(const CHandlerState& state);
  // The base state with the group's current cell and the table's current row
  // read now.
  CHandlerState GetBaseState() const;
  // The tops of all stacks (else the base values), with the cursors of the
  // current group and table read now.
  CHandlerState GetCurrentState() const;
  bool IsLightMode() const { return m_baseState.lightMode; }

  // ------------------------------------------------------------- collections
  // The MODEL start of a collection item's handler on the item's attributes;
  // with a parent skin UI, the own skin UI takes its refresh priority.
  bool StartCollectionItem(const IConstNamedAttributes& attributes);
  // COLLECTION and FOREACH of the widget section (CollectionElements.cpp):
  // the model factory's starts, which record the content; the ends build
  // the collection's item factory from it.
  bool StartCollectionElement(const IConstNamedAttributes& attributes);
  bool StartForEachElement(const IConstNamedAttributes& attributes);
  bool EndCollectionElement();
  bool EndForEachElement();
  // Item factories that queue in this handler's open list while the skin is
  // built; FinishSkin and Reset cut them from it (null widget list).
  size_t GetPendingItemFactoryCount() const { return m_itemFactories.size(); }

  // ---------------------------------------------------------- binding by id
  // Each queues with the model factory a link command that looks the id
  // named by the attribute (prefix, null for none, + the base name) up as
  // its kind and connects the target to what it finds; a missing
  // attribute, an unknown id or an object of another kind is reported by
  // the link phase and leaves the target as it is. Each also hands the skin
  // UI a one-shot disconnectable that puts the target back on the model's
  // placeholder of that kind when the skin is disconnected. A target must
  // stay until the skin is unloaded.
  // prefix + "param_id": a writable parameter.
  void ConnectParam(Core::TIConnect<DataModel::ICaptureParam>& target, const IConstNamedAttributes& attributes,
                    const char* prefix);
  // "param_id": a read-only parameter.
  void ConnectConstParam(Core::TIConnect<DataModel::IConstCaptureParam>& target,
                         const IConstNamedAttributes& attributes);
  // prefix + "curve_id".
  void ConnectCurve(Core::TIConnect<DataModel::IConstCaptureCurve>& target, const IConstNamedAttributes& attributes,
                    const char* prefix);
  // prefix + "string_id": a read-only and a writable string.
  void ConnectConstString(Core::TIConnect<DataModel::IConstCaptureString>& target,
                          const IConstNamedAttributes& attributes, const char* prefix);
  void ConnectString(Core::TIConnect<DataModel::ICaptureString>& target, const IConstNamedAttributes& attributes,
                     const char* prefix);
  // "surface_id".
  void ConnectSurface(Core::TIConnect<DataModel::IConstCaptureSurface>& target,
                      const IConstNamedAttributes& attributes);
  // prefix + "param_info_id": the description a display mapping follows;
  // the placeholder is the missing parameter's description.
  void ConnectParamInfo(DataModel::Controls::CParamViewerConfig& config, const IConstNamedAttributes& attributes,
                        const char* prefix);
  // "action", or "action_id" when "action" is absent.
  void ConnectAction(Core::TIConnect<DataModel::Objects::IConstAction>& target,
                     const IConstNamedAttributes& attributes);

  // ------------------------------------------------------- stacks and records
  // The last step of every end handler: pops what the current element's
  // record still holds and drops it (and the records of elements opened
  // after it); nothing when the element pushed nothing.
  void EndElement();

  Layout::IGroupLayoutCell* GetCurrentGroupCell() const;
  Layout::CTableLayoutCell* GetCurrentTable() const;
  GUI::IWidget* GetCurrentNativeParent() const;
  GUI::ILightWidget* GetCurrentLightParent() const;
  GUI::OpenGL::I3DObject* GetCurrent3DContainer() const;
  const Graphics::CSharedFont& GetCurrentFont() const;
  Graphics::CRGBColor GetCurrentTextColor() const;
  // The pair the last PopParentWidget took (the previous sibling of the
  // next native widget).
  GUI::IWidget* GetLastClosedNativeWidget() const { return m_lastClosed.first; }
  GUI::ILightWidget* GetLastClosedLightWidget() const { return m_lastClosed.second; }
  CStackDepths GetStackDepths() const;

  void PushParentWidget(GUI::IWidget* nativeParent, GUI::ILightWidget* lightParent);
  // Takes the top pair, when the current element pushed one, and keeps it
  // as the last closed parent (the base pair when the stack is empty).
  void PopParentWidget();
  // The text style, then the group cell.
  void PopCellAndTextStyle();
  void PopTextStyle();
  void PopTable();
  void Push3DContainer(GUI::OpenGL::I3DObject* container);
  void Pop3DContainer();

  // ---------------------------------------------------------- layout elements
  bool StartColumnElement(const IConstNamedAttributes& attributes);
  bool StartRowElement(const IConstNamedAttributes& attributes);
  bool StartCellElement(const IConstNamedAttributes& attributes);
  bool StartLayerStackElement(const IConstNamedAttributes& attributes);
  // A COLUMN, ROW, CELL or LAYER_STACK of the layout type (Layout::ELayoutType).
  bool StartGroupCellElement(const IConstNamedAttributes& attributes, int layoutType);
  bool StartTableElement(const IConstNamedAttributes& attributes);
  bool StartTableRowElement(const IConstNamedAttributes& attributes);
  bool EndColumnElement();
  bool EndRowElement();
  bool EndCellElement();
  bool EndLayerStackElement();
  bool EndTableElement();
  bool EndTableRowElement();
  // The end handler of every widget element.
  bool EndWidgetElement();

  // Adds the cell to the current group, owned by it, with the element's
  // layout options, and pushes it. A cell added to the base group, or one
  // its group refuses (a TABLE before its first TABLE_ROW: logged, false),
  // also goes to the skin UI. With no current group the cell is only pushed
  // (the skin's root cell, which the SKIN element hands to the skin UI).
  bool AddLayoutCell(Layout::IGroupLayoutCell* cell, const IConstNamedAttributes& attributes);
  // h_align, v_align, h_position, v_position, relative width and height,
  // flex, and the properties .h_align, .v_align, .flex. True for null
  // options.
  bool ApplyLayoutOptions(Layout::ILayoutOptions* options, const IConstNamedAttributes& attributes);
  // Internal alignments, display and offset, and the properties .h_margin
  // to .v_offset.
  bool ApplyGroupCellAttributes(Layout::IGroupLayoutCell& group, const IConstNamedAttributes& attributes);
  // ApplyGroupCellAttributes with the properties .layout_type and .spacing
  // first.
  bool ApplyGroupLayoutAttributes(Layout::CGroupLayoutCell& group, const IConstNamedAttributes& attributes);

  // -------------------------------------------------------- widget placement
  // Places a light widget: inside the current light parent (light mode, no
  // system_widget "true"), else in a CLightWidgetAdapter of its own whose
  // window opens when the skin is complete (when the skin's bounds allow
  // it: QueueOpenWidget; a host refused makes no window, and what it hosts
  // draws nothing). Sets the mouse sensitivity
  // (interactive: unless mouse_sensitive is "false"; otherwise only when it
  // is "true") and pushes the parent pair. The widget is owned by its light
  // parent or its adapter from here on, also on failure; null: false.
  bool PlaceWidget(GUI::ILightWidget* widget, const IConstNamedAttributes& attributes, bool interactive,
                   const Core::C2DSize& size, bool fitWidth, bool fitHeight, bool useSize);
  // Places a native widget (its attributes applied by the caller): its
  // cell, the opening of its window (QueueOpenWidget; none when opens is
  // false: a widget refused before, which makes no window), the skin UI
  // (which owns it), the pair (widget, no light parent). True when the cell
  // was made.
  bool PlaceNativeWidget(GUI::ICreatableWidget* widget, const IConstNamedAttributes& attributes,
                         const Core::C2DSize& size, bool fitWidth, bool fitHeight, bool useSize, bool opens = true);
  // The native-host half of PlaceWidget: the adapter's cell, the opening of
  // its window, the pair (adapter, the light widget it hosts).
  bool PlaceLightWidgetHost(GUI::CLightWidgetAdapter& adapter, GUI::ILightWidget& hosted,
                            const IConstNamedAttributes& attributes, const Core::C2DSize& size, bool fitWidth,
                            bool fitHeight, bool useSize);
  // The common attributes (cursor, visible, auto_focus, offscreen type,
  // immediate update, enabled, opacity) and the properties .mouse_over,
  // .focus, .opacity.
  bool ApplyNativeWidgetAttributes(GUI::IWidget& widget, const IConstNamedAttributes& attributes);
  // cursor, visible, auto_focus, enabled, opacity, buffered, and the three
  // properties.
  bool ApplyLightWidgetAttributes(GUI::ILightWidget& widget, const IConstNamedAttributes& attributes);
  // The cell bound to a widget, built like a CELL from the attributes,
  // added to the current group and pushed, with the property .visible.
  // Null when a step failed; the cell may then already be in its group.
  GUI::CWidgetLayoutCell* CreateWidgetLayoutCell(GUI::IWidget& widget, const IConstNamedAttributes& attributes,
                                                 const Core::C2DSize& size, bool fitWidth, bool fitHeight,
                                                 bool useSize);
  GUI::CLightWidgetLayoutCell* CreateLightWidgetLayoutCell(GUI::ILightWidget& widget,
                                                           const IConstNamedAttributes& attributes,
                                                           const Core::C2DSize& size, bool fitWidth, bool fitHeight,
                                                           bool useSize);

  // -------------------------------------------------------------- publication
  // The element's "id" followed by suffix; empty when the element has no id
  // or an empty one.
  static std::string PropertyId(const IConstNamedAttributes& attributes, const char* suffix);
  // Publishes one writable (read-only) property under id: true at once for
  // an empty id or one the skin never refers to (make is not called);
  // otherwise make() returns the new wrapper, which is registered with the
  // id's mask, owned by the skin model. The registration's answer.
  template <class Make>
  bool PublishParam(const std::string& id, Make make) {
    const int mask = GetParamMask(id);
    if (mask == 0) return true;
    return RegisterParam(id, make(), mask);
  }
  template <class Make>
  bool PublishConstParam(const std::string& id, Make make) {
    const int mask = GetParamMask(id);
    if (mask == 0) return true;
    return RegisterConstParam(id, make(), mask);
  }
  // The same for a read-only text.
  template <class Make>
  bool PublishConstString(const std::string& id, Make make) {
    const int mask = GetStringMask(id);
    if (mask == 0) return true;
    return RegisterConstString(id, make(), mask);
  }
  // The exposure mask of a property id; 0 for an empty id.
  int GetParamMask(const std::string& id) const;
  int GetStringMask(const std::string& id) const;
  bool RegisterParam(const std::string& id, CParamWrapper* wrapper, int mask);
  bool RegisterConstParam(const std::string& id, CConstParamWrapper* wrapper, int mask);
  bool RegisterConstString(const std::string& id, CConstStringWrapper* wrapper, int mask);

  // ----------------------------------------------- read-only display values
  // .x_extra_pixels and .y_extra_pixels: the pixels by which a zoomed
  // display overhangs its area, over a drawer with GetXExtraPixels,
  // GetYExtraPixels and GetExtraPixelsChangedEvent (curve graph, grid, XY
  // curves graph, surface colour map). Integers from 0, named after the id.
  template <class Drawer>
  bool PublishExtraPixels(Drawer& drawer, const IConstNamedAttributes& attributes);
  // .vendor, .renderer and .version: the driver texts of a 3-D view, over an
  // owner with GetVendor, GetRenderer and GetVersion (const char*). Never
  // notified: a skin reads them when it needs them. Empty once disconnected.
  template <class Owner>
  bool PublishRendererTexts(Owner& owner, const IConstNamedAttributes& attributes);

  // ------------------------------------ display mapping, controls and boxes
  // Every display-mapping attribute, each read behind the prefix (null or
  // "" for none), applied on each call so that an absent one sets its
  // default: positions_count (applied unless -1), response_curve, reverse
  // (with its companion), zoom (1), offset (0), enable_positions_zoom
  // ("true"), positions_zoom_base_factor (1), max_positions_zoom (-1), scale
  // ("log"), use_parameter_curve (on unless "false"). A NaN number keeps its
  // default. Then the properties .<prefix>zoom (1 to max_zoom, default 10,
  // at least 1), .<prefix>offset (0 to 1) and .<prefix>positions_count (-1,
  // continuous, to 2147483647; reads the stored count, default the
  // effective one; not notified), each attempted even after one failed. A
  // null configuration has nothing to apply: true.
  bool ApplyViewerConfigAttributes(DataModel::Controls::IParamViewerConfig* config,
                                   const IConstNamedAttributes& attributes, const char* prefix);
  // The x and y axes (prefix + "x_", prefix + "y_"), and the orientation:
  // vertical when "orientation" (read without prefix) is "vertical", else
  // horizontal, published as .<prefix>orientation ("horizontal;vertical";
  // not notified).
  bool ApplyCurveViewerAttributes(DataModel::Controls::ICurveViewer& viewer, const IConstNamedAttributes& attributes,
                                  const char* prefix);
  // The x, y and z axes behind prefix + "x_", "y_", "z_".
  bool ApplySurfaceViewerAttributes(DataModel::Controls::ISurfaceViewer& viewer,
                                    const IConstNamedAttributes& attributes, const char* prefix);
  // The control's display mapping, prefix + "fine_ratio" (default 10) and
  // the property .<prefix>value: the shown position, written through the
  // control, captured as the control's parameter capture. The control's
  // own gestures count in the skin UI's capture state (the control must
  // stay until the skin is unloaded).
  bool ApplyParamControlAttributes(DataModel::Controls::IParamControl& control,
                                   const IConstNamedAttributes& attributes, const char* prefix);
  // The display mapping without prefix and the read-only .value of a meter:
  // its position.
  bool PublishMeterValue(DataModel::Controls::IParamViewer& viewer, const IConstNamedAttributes& attributes);
  // .pushed ("Pushed", "up;down"), which a skin can only read.
  bool PublishPushedState(DataModel::GUIWidgets::CPushableWidgetState& state,
                          const IConstNamedAttributes& attributes);
  // The pictures of "image" (normal, 1), "image_disabled" (0),
  // "image_hover" (3), "image_focus" (2) and "image_pushed" (4), each with
  // its masks, a picture that is not fully opaque with its alpha; a
  // missing attribute leaves its look alone. Then the size fits the largest
  // picture. False when a named picture cannot be loaded.
  bool LoadPushableStateImages(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics,
                               const IConstNamedAttributes& attributes);
  // The same for the film strips of a knob, whose size then fits one frame.
  bool LoadPushableStateImages(DataModel::GUIWidgets::CParamKnobGraphics& graphics,
                               const IConstNamedAttributes& attributes);
  // The current text colour and font; background_color (also the colour
  // while editing), background_edit_color, show_edges (border unless
  // "false"), change_on_type (live update only when "true"); the native
  // attributes; placed at width x height (100 x 20) without fitting.
  bool ApplyEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const IConstNamedAttributes& attributes);

  // ---------------------------------------------------- text style and fonts
  // Pushes a copy of the current font with the font attributes applied and
  // the text_color (default the current colour).
  void PushTextStyle(const IConstNamedAttributes& attributes);
  // The font rules, in order: font_face, font_size, font_height, font_width,
  // font_weight, font_style, text_decoration, font_quality, font_escapement.
  // Sizes computed from relative forms are limited to 1000 px.
  static void ApplyFontAttributes(Graphics::IFontDescription& font, const IConstNamedAttributes& attributes);
  // The current font and colour, no background, and the format from
  // multiline, word_break, text_h_align and text_v_align. True.
  bool ApplyTextAttributes(Graphics::CTextDrawer& drawer, const IConstNamedAttributes& attributes);
  // LOAD_FONT: "file" as a private font, given to the skin UI.
  bool StartLoadFontElement(const IConstNamedAttributes& attributes);
  // The cursor named by "cursor" (a new object the caller destroys once the
  // widget copied it), or null with a warning when it cannot be made.
  GUI::CCursor* GetCursorAttribute(const IConstNamedAttributes& attributes);
  // "dash" 1, "dot" 2, "dash_dot" 3, "dash_dot_dot" 4, else 0.
  static int ReadPenStyle(const IConstNamedAttributes& attributes, const char* name);
  // prefix + "draw_style": "points" 0, "wireframe" 1, else 2.
  static int ReadDrawStyle(const IConstNamedAttributes& attributes, const char* prefix);
  // "reset_modifier_key": "ctrl" 2 (Control), else 0 (Alt).
  static int ReadResetModifierKey(const IConstNamedAttributes& attributes);
  // An opacity attribute: a real, or with "%" a real times 0.01 (defaults 1
  // and 100), limited to 0..1. False, leaving value alone, when the
  // attribute is missing, empty or NaN.
  static bool ReadOpacityAttribute(const IConstNamedAttributes& attributes, const char* name, double& value);

 private:
  // What one open element pushed and its end still pops.
  struct CElementRecord {
    uint64_t element = 0;  // the parser's element id
    int textStyles = 0;
    int groupCells = 0;
    int tables = 0;
    int parents = 0;
    int containers3D = 0;
  };
  struct CTextStyle {
    std::unique_ptr<Graphics::CSharedFont> font;
    Graphics::CRGBColor color;
  };
  using CParentPair = std::pair<GUI::IWidget*, GUI::ILightWidget*>;

  // Charges the window and queues make(parent)'s command under the key, for
  // the current light parent, else the current native parent; false, with
  // nothing queued, without a parent or past the bound.
  template <class MakeCommand>
  bool QueueInCurrentParent(const void* key, MakeCommand make);

  // Logs the picture path of the attribute as not loaded: always when it
  // failed, otherwise only when it names no regular file.
  void LogUnloadedImage(const char* path, const char* attributeName, bool failed);

  template <class Target>
  static void StoreElementImage(Target& target, int index, const Graphics::ISharedImage* image,
                                const Graphics::ISharedBitmap* mask, bool alpha) {
    if (alpha) {
      target.SetAlphaImage(index, image, mask, 255);
    } else {
      target.SetImage(index, image, mask);
    }
  }
  static void StoreElementImage(Graphics::CImageGraphics& target, int index, const Graphics::ISharedImage* image,
                                const Graphics::ISharedBitmap* mask, bool alpha);

  uint64_t CurrentElementId() const;
  // The record of the element whose handler runs; null when it pushed
  // nothing.
  CElementRecord* FindOpenRecord();
  // Counts one push in the current element's record (made when needed).
  void CountPush(int CElementRecord::*field);
  // Whether a pop of a stack of the given size may take its top: not when
  // it is empty, not when the current element's record holds none of it;
  // counts the pop.
  bool TakePop(int CElementRecord::*field, size_t stackSize);
  void PushGroupCell(Layout::IGroupLayoutCell* cell);
  void PushTable(Layout::CTableLayoutCell* table);

  // The cell attributes, then the properties in their order: the layout
  // type and spacing of typed (a group; null for a table), then the margins,
  // internal alignments, display, size, position and offset.
  bool ApplyGroupCellAttributes(Layout::IGroupLayoutCell& group, Layout::ILayoutCell& cell,
                                const IConstNamedAttributes& attributes, Layout::CGroupLayoutCell* typed = nullptr);
  bool PublishLayoutTypeAndSpacing(Layout::CGroupLayoutCell& group, const IConstNamedAttributes& attributes);
  // The group properties go to group and the cell properties to cell: the
  // same object, except for a widget cell, whose margins, alignments,
  // spacing and layout type are those of its content group.
  bool ApplyGroupLayoutAttributes(Layout::CGroupLayoutCell& group, Layout::ILayoutCell& cell,
                                  const IConstNamedAttributes& attributes);
  // The three common properties of a widget.
  bool PublishWidgetProperties(GUI::IWidgetBase& widget, const IConstNamedAttributes& attributes);
  // cursor, visible and auto_focus.
  void ApplyCommonWidgetAttributes(GUI::IWidgetBase& widget, const IConstNamedAttributes& attributes);
  // Adds the visibility property of a widget cell.
  template <class Cell>
  bool PublishWidgetVisibility(Cell& cell, const IConstNamedAttributes& attributes);
  // The end of COLLECTION (forEach false) or FOREACH.
  bool EndCollection(bool forEach);
  void CutItemFactories();

  Core::IMessageLog* m_log;
  CSkinParser* m_parser;
  ISkinUI* m_skinUI;
  ISkinUI* m_parentSkinUI;
  Graphics::CGraphicResourcesManager* m_imageResources;
  CSkinModelFactory m_modelFactory;

  std::vector<Layout::IGroupLayoutCell*> m_groupCells;
  std::vector<Layout::CTableLayoutCell*> m_tables;
  std::vector<CParentPair> m_parents;
  std::vector<GUI::OpenGL::I3DObject*> m_containers3D;
  std::vector<CTextStyle> m_textStyles;
  std::vector<CElementRecord> m_records;
  CParentPair m_lastClosed{nullptr, nullptr};

  std::vector<std::pair<const void*, std::unique_ptr<Core::ICommand>>> m_openCommands;
  ISkinWidgetOpenList* m_openList;
  bool m_autoLayout = true;
  CHandlerState m_baseState;
  std::vector<std::unique_ptr<CCustomWidgetFactoryRecord>> m_customWidgetFactories;
  std::vector<CSkinUICollectionItemFactory*> m_itemFactories;
};

template <class Drawer>
bool CSkinUIElementsHandler::PublishExtraPixels(Drawer& drawer, const IConstNamedAttributes& attributes) {
  const auto publish = [&](const char* suffix, auto getter) {
    const std::string id = PropertyId(attributes, suffix);
    return PublishConstParam(id, [&] {
      return DataModel::MakeConstCaptureValueWrapper(
          &drawer,
          MakePropertyInfo(id.c_str(), DataModel::Objects::kParamTypeInteger, 0, 2147483647, (drawer.*getter)()),
          getter, &drawer.GetExtraPixelsChangedEvent());
    });
  };
  return publish(".x_extra_pixels", &Drawer::GetXExtraPixels) &&
         publish(".y_extra_pixels", &Drawer::GetYExtraPixels);
}

template <class Owner>
bool CSkinUIElementsHandler::PublishRendererTexts(Owner& owner, const IConstNamedAttributes& attributes) {
  const auto publish = [&](const char* suffix, auto getter) {
    const std::string id = PropertyId(attributes, suffix);
    return PublishConstString(id, [&] {
      return DataModel::MakeConstCaptureStringWrapper(&owner, DataModel::Objects::CStringInfo(id.c_str(), nullptr, ""),
                                                      getter, nullptr);
    });
  };
  return publish(".vendor", &Owner::GetVendor) && publish(".renderer", &Owner::GetRenderer) &&
         publish(".version", &Owner::GetVersion);
}

}  // namespace AppEngine
}  // namespace Pollux
