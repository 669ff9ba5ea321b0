/*
 * Drives the two reads that turn a skin file into the content of a window. RunPreParse resets the
 * handler, settles the bounds and parses with handlers that record references; ParseFile then
 * swaps in the building handlers and parses the same path again. In that second read
 * StartSkinElement configures the window and leaves the root cell in the handler's base state for
 * the elements inside SKIN, and EndSkinElement unwinds and finishes. m_preParsed carries the first
 * pass's outcome to ParseFile, and m_hostedContent carries the chosen layout from the start
 * handler to the end handler.
 */
#include "skin/builder/SkinUIFactory.h"

#include <memory>

#include "graphics/drawers/ColorDrawer.h"
#include "graphics/images/ImageGraphics.h"
#include "gui/layout/WidgetLayoutCell.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "core/events/Command.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/UIVocabulary.h"
#include "skin/window/OneShotDisconnectable.h"

namespace Pollux {
namespace AppEngine {

namespace W = UIWords;
using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeReal;

// The window is dereferenced here to reach its skin UI, so it must not be null, unlike the log.
CSkinUIFactory::CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWindow* window,
                               Graphics::CGraphicResourcesManager* imageResources)
    : m_log(log),
      m_parser(parser),
      m_window(window),
      m_handler(log, parser, &window->GetSkinUI(), imageResources, nullptr) {
  Reset();
  RegisterParseHandlers();
}

CSkinUIFactory::~CSkinUIFactory() { Reset(); }

// A null log drops the message. Type 0 goes with the fatal errors here and type 2 with progress.
void CSkinUIFactory::Log(int type, const char* text) const {
  if (m_log != nullptr) m_log->AddMessage(type, text, 0);
}

// Touches the handler only: m_bounds and m_preParsed keep their values.
void CSkinUIFactory::Reset() {
  m_handler.SetBaseState(CSkinUIElementsHandler::CHandlerState());
  m_handler.Reset();
}

void CSkinUIFactory::RegisterParseHandlers() {
  m_parser->AddStartElementMethod(W::kSkin, this, &CSkinUIFactory::StartSkinElement);
  m_parser->AddEndElementMethod(W::kSkin, this, &CSkinUIFactory::EndSkinElement);
  m_handler.RegisterParseHandlers();
}

// Handlers of one pass must not fire in the other, so each pass calls this first and registers its
// own afterwards; registering earlier would lose them.
void CSkinUIFactory::PrepareParser() {
  m_parser->ResetElementHandlers();
  m_parser->SetRootElementName(W::kSkin);
}

bool CSkinUIFactory::RunPreParse(const char* path) {
  // A load starts from empty stacks and lists, whatever the last one left,
  // and, unless it was handed bounds, with bounds of its own. The pre-parse
  // pass builds nothing the skin keeps, and spends nothing of them.
  Reset();
  if (m_ownBounds) m_bounds = std::make_shared<CSkinBounds>(SSkinLimits(), m_log);
  m_parser->SetBounds(m_bounds);
  m_preParsed = true;
  PrepareParser();
  Log(2, "Pre-Parsing the model...");
  m_handler.RegisterPreParseHandlers();
  m_parser->AddStartElementMethod(W::kSkin, this, &CSkinUIFactory::PreParseSkinElement);
  m_handler.GetModelFactory().DefineConstants();
  // Needs a name: the object has to live until ParseFile below has returned.
  const CSkinParser::CScratchBounds scratch(*m_parser);
  m_preParsed = m_parser->ParseFile(path);
  return m_preParsed;
}

// A failure leaves m_preParsed false, so a ParseFile that follows runs the pre-parse again.
bool CSkinUIFactory::PreParseFile(const char* path) {
  if (RunPreParse(path)) return true;
  Log(0, "Fatal error: skin parsing failed");
  return false;
}

// The path is not compared with the one given to PreParseFile, so both calls must name the same
// file.
bool CSkinUIFactory::ParseFile(const char* path) {
  bool result = m_preParsed || RunPreParse(path);
  if (result) {
    Log(2, "Parsing the skin...");
    // Bounds handed over since a separate pre-parse count from here.
    if (!m_bounds) m_bounds = std::make_shared<CSkinBounds>(SSkinLimits(), m_log);
    // Set a second time because SetBounds may have replaced m_bounds after a separate pre-parse.
    m_parser->SetBounds(m_bounds);
    PrepareParser();
    RegisterParseHandlers();
    m_handler.GetModelFactory().DefineConstants();
    // What the skin's objects keep from paint to paint counts against its
    // pictures.
    const Graphics::CPictureBudgetScope pictures(m_parser->GetBounds()->GetPictureBudget());
    result = m_parser->ParseFile(path);
  }
  // Cleared on success and failure alike, so a pre-parse serves one load only.
  m_preParsed = false;
  if (!result) {
    Log(0, "Fatal error: skin parsing failed");
    Reset();
  }
  return result;
}

bool CSkinUIFactory::PreParseSkinElement(const IConstNamedAttributes& attributes) {
  // The right click's action is made on demand as any object a widget
  // names (an action the owner offers only to skins that refer to it).
  m_handler.GetModelFactory().AddReferencedIdFromAttribute(attributes, W::kRightClickAction);
  return true;
}

// An absent attribute clears the command, an empty one sets the model's missing action, and an id
// is connected later, at link time. The last two also register a detach for unloading.
void CSkinUIFactory::ApplyRightClickAction(const IConstNamedAttributes& attributes) {
  const char* action = attributes.GetAttribute(W::kRightClickAction);
  if (action == nullptr) {
    m_window->SetRightClickCommand(nullptr);
    return;
  }
  CSkinModelFactory& modelFactory = m_handler.GetModelFactory();
  if (action[0] != '\0') {
    // SKIN has no pre-parse handler: the reference is recorded here, before
    // the model elements inside SKIN are built, so that an action the skin
    // declares for its right click exists at link time.
    modelFactory.AddReference(action);
    // The lambda captures this local rather than the factory, so it depends on the window alone.
    ISkinWindow* window = m_window;
    // The action may be declared further down in the file, so the connection is queued until the
    // model is linked.
    modelFactory.AddLinkCommand(new TConnectCommand<ISkinWindow, DataModel::Objects::IConstAction>(
        modelFactory.GetObjects(), m_window, &ISkinWindow::SetRightClickCommand, action,
        modelFactory.MakeBindingEnd([window] { window->SetRightClickCommand(nullptr); })));
  } else {
    m_window->SetRightClickCommand(&m_handler.GetSkinModel().GetMissingAction());
  }
  // Unloading the skin takes the right-click action away.
  using Detach = Core::TArgCommand<ISkinWindow, DataModel::Objects::IConstAction*>;
  auto* detach = new Core::TArgCommandWrapper<Detach>(Detach(m_window, &ISkinWindow::SetRightClickCommand), nullptr);
  m_handler.GetSkinUI().AddDisconnectable(new COneShotDisconnectable(detach));
}

// A failed step only clears result and the rest still runs, which is why the calls below stand to
// the left of "&& result".
bool CSkinUIFactory::StartSkinElement(const IConstNamedAttributes& attributes) {
  // SKIN also takes the attributes of MODEL.
  bool result = m_handler.GetModelFactory().BeginModel(attributes);
  ISkinUI& skinUI = m_handler.GetSkinUI();
  if (ISkinUI* parent = m_handler.GetParentSkinUI()) skinUI.SetRefreshPriority(parent->GetRefreshPriority());
  m_handler.PushTextStyle(attributes);

  // The defaults differ: info stays off unless the value is kTrue, warnings stay on unless it is
  // kFalse.
  m_window->SetShowInfo(AttributeEquals(attributes, W::kShowInfo, W::kTrue));
  m_window->SetShowWarnings(!AttributeEquals(attributes, W::kShowWarnings, W::kFalse));
  m_window->SetSkinName(attributes.GetAttribute(W::kName));
  m_window->SetSkinAuthor(attributes.GetAttribute(W::kAuthor));
  m_window->SetSkinComment(attributes.GetAttribute(W::kComment));
  m_window->SetEngineVersion(W::kEngineVersion);
  m_window->SetLanguageVersion(attributes.GetAttribute(W::kLanguageVersion));
  // Without the attribute the window's priority is left alone. Normal gives 1, high gives 2 and
  // any other text gives 0.
  if (attributes.GetAttribute(W::kRefreshPriority) != nullptr) {
    int priority = 0;
    if (AttributeEquals(attributes, W::kRefreshPriority, W::kNormal)) priority = 1;
    if (AttributeEquals(attributes, W::kRefreshPriority, W::kHigh)) priority = 2;
    m_window->SetRefreshPriority(priority);
  }
  ApplyRightClickAction(attributes);

  // The background: an image (natural size, tiled or stretched), else a
  // colour. A colour or a tiled image takes the content's size.
  std::unique_ptr<Graphics::I2DGraphics> background;
  Core::C2DSize preferredSize(0, 0);
  bool contentSized = true;
  std::unique_ptr<Graphics::ISharedImage> image;
  std::unique_ptr<Graphics::ISharedBitmap> mouseMask;
  m_handler.LoadImageAttribute(attributes, W::kBackgroundImage, image, mouseMask);
  if (image) {
    auto* graphics = new Graphics::CImageGraphics;
    background.reset(graphics);
    graphics->SetImage(image.get(), mouseMask.get());
    const bool repeat = AttributeEquals(attributes, W::kRepeat, W::kTrue);
    // Stretch is applied last and so wins the fill mode when both are true, while the sizing below
    // still follows repeat.
    if (repeat) graphics->SetFillMode(Graphics::CImageGraphics::kFillRepeat);
    if (AttributeEquals(attributes, W::kStretch, W::kTrue))
      graphics->SetFillMode(Graphics::CImageGraphics::kFillStretch);
    if (!repeat) preferredSize = graphics->GetImageSize();
    contentSized = repeat;
  } else {
    background.reset(
        new Graphics::CColorDrawer(GetColorAttribute(attributes, W::kBackgroundColor, Graphics::CRGBColor(0, 0, 0))));
  }

  const int width = GetIntAttribute(attributes, W::kWidth, -1);
  const int height = GetIntAttribute(attributes, W::kHeight, -1);
  // -1 means not given. One given dimension replaces the whole preferred size: with a 300x200
  // plain image, width 500 and a 640x480 window, the result is 500x480, not 500x200. An axis fits
  // the content only if it was not given and the background has no size of its own.
  if (width != -1 || height != -1) {
    const Core::C2DSize current = m_window->GetSize();
    preferredSize = Core::C2DSize(width != -1 ? width : current.width, height != -1 ? height : current.height);
  }
  const bool fitWidth = width == -1 && contentSized;
  const bool fitHeight = height == -1 && contentSized;
  const bool lightMode = !AttributeEquals(attributes, W::kLightMode, W::kFalse);

  GUI::CWidgetLayoutCell* root = nullptr;
  if (lightMode && !AttributeEquals(attributes, W::kSystemWidget, W::kTrue)) {
    // The content lies in one background light widget, hosted in the window.
    m_hostedContent = true;
    // The root cell gets no attributes here because SKIN's go to the background widget through
    // PlaceWidget. The window is pushed as parent first, so that the widget is placed in it.
    const Containers::CNamedAttributes none;
    root = m_handler.CreateWidgetLayoutCell(*m_window, none, Core::C2DSize(0, 0), true, true, false);
    m_handler.PushParentWidget(m_window, nullptr);
    auto* backgroundWidget = new GUI::LightWidgets::CGraphicsLightWidget(background.release(), true);
    result =
        m_handler.PlaceWidget(backgroundWidget, attributes, false, preferredSize, fitWidth, fitHeight, true) && result;
    result = root != nullptr && result;
  } else {
    // The window itself draws the background and parents the content.
    m_hostedContent = false;
    // release() keeps the unique_ptr from deleting, at the end of this method, the graphics the
    // window goes on drawing.
    m_window->SetBackgroundGraphics(*background.release());
    result = m_handler.ApplyNativeWidgetAttributes(*m_window, attributes) && result;
    root = m_handler.CreateWidgetLayoutCell(*m_window, attributes, preferredSize, fitWidth, fitHeight, true);
    result = root != nullptr && result;
    m_handler.PushParentWidget(m_window, nullptr);
  }
  if (root != nullptr) {
    skinUI.AddLayoutCell(root);
    root->EnableAutoLayout(false);
  }

  // Replaces the default state from Reset, so the elements inside SKIN start from this root cell
  // and light mode.
  CSkinUIElementsHandler::CHandlerState state;
  state.groupCell = root;
  state.lightMode = lightMode;
  m_handler.SetBaseState(state);

  // Stays 1.0 when no opacity is read; the window is then not touched, but the value is still
  // published.
  double opacity = 1.0;
  if (CSkinUIElementsHandler::ReadOpacityAttribute(attributes, W::kWindowOpacity, opacity))
    m_window->SetWindowOpacity(opacity);
  return PublishWindowProperties(opacity) && result;
}

// Both properties are attempted even if the first fails. The first lambda captures locals by
// reference, so it must be called before this method returns.
bool CSkinUIFactory::PublishWindowProperties(double opacity) {
  ISkinWindow* window = m_window;
  const std::string opacityId = W::kWindowOpacity;
  const std::string loadedId = W::kWindowLoaded;
  const bool published = m_handler.PublishParam(opacityId, [&] {
    return MakeLimitedCaptureValueWrapper(window, MakePropertyInfo("Window Opacity", kParamTypeReal, 0, 1, opacity),
                                          &ISkinWindow::GetWindowOpacity, &ISkinWindow::SetWindowOpacity);
  });
  return m_handler.PublishConstParam(loadedId, [&] {
    return DataModel::MakeConstCaptureValueWrapper(
        window, MakePropertyInfo("Window Loaded", kParamTypeBoolean, 0, 1, 0, NewLabelsText("Not loaded;Loaded")),
        &ISkinWindow::IsSkinLoaded, &window->GetSkinLoadedChangedEvent());
  }) && published;
}

// The pops must match StartSkinElement: two parents and two cell and style pairs for hosted
// content, one of each otherwise. FinishSkin comes last, once the stacks are unwound, and its
// result is the handler's answer to the parser.
bool CSkinUIFactory::EndSkinElement() {
  m_handler.PopParentWidget();
  if (m_hostedContent) {
    // The background widget.
    m_handler.PopParentWidget();
    m_handler.PopCellAndTextStyle();
  }
  m_handler.PopCellAndTextStyle();
  m_handler.EndElement();
  return m_handler.FinishSkin();
}

}  // namespace AppEngine
}  // namespace Pollux
