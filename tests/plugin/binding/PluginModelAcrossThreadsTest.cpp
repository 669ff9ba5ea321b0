// The plug-in model and the editor's mirror of it, each on its own thread as
// in the running plug-in: the plug-in model is loaded from its file on a
// message-loop thread; the test's thread plays the editor's window thread,
// with a window thread invoker, a serializing invoker ticking every 50 ms
// and a threaded timer; the audio side publishes from a third thread. Time
// runs on the stand-in's virtual clock, so every tick is one the test made.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "core/events/CallCommand.h"
#include "core/system/MemMessageLog.h"
#include "core/threads/MessageLoopThread.h"
#include "core/threads/ThreadInvokerSerializer.h"
#include "core/threads/Win32ThreadInvoker.h"
#include "core/timers/ThreadedTimer.h"
#include "datamodel/factories/MTCaptureObjectFactory.h"
#include "math/functions/ConstantFunction.h"
#include "plugin/params/MTCaptureParam.h"
#include "plugin/binding/PluginModelLoading.h"
#include "skin/mirroring/SkinModelMirroring.h"
#include "skin/model/ObjectLookup.h"
#include "testdriver/Clock.h"
#include "testdriver/Kernel.h"
#include "testdriver/Paths.h"
#include "tests/plugin/support/PluginConnectionsFakes.h"

using namespace Pollux;
using namespace Pollux::AppEngine;
using namespace Pollux::Audio::Plugin;
using namespace Pollux::DataModel;

namespace {

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x7300);

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Opens once, at the first notification, whatever thread notifies.
class CFirstNotification : public Core::ICommand {
 public:
  void Execute() override {
    if (!m_opened.exchange(true)) m_promise.set_value();
  }
  void Wait() { m_promise.get_future().wait(); }

 private:
  std::atomic<bool> m_opened{false};
  std::promise<void> m_promise;
};

class PluginModelAcrossThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Win32TestDriver::UseVirtualClock(true);
    WNDCLASSA wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = "EditorWindow";
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, "EditorWindow", "", 0, 0, 0, 1, 1, nullptr, nullptr, kInstance, nullptr);

    input_.GetParamInfo().SetMax(1.0);
    inputs_.Add(&input_);
    curves_.Add(&curve_);
    connections_.SetInputParams(&inputs_);
    connections_.SetOutputCurves(&curves_);
  }
  void TearDown() override {
    if (editorModel_) editorModel_->Clear();
    editorModel_.reset();
    serializer_.reset();
    timer_.reset();
    invoker_.reset();
    if (pluginModel_) loop_.InvokeSync(Core::MakeCallCommand([this] { pluginModel_.reset(); }), true);
    loop_.Stop();
    DestroyWindow(window_);
    UnregisterClassA("EditorWindow", kInstance);
    Win32TestDriver::UseVirtualClock(false);
  }

  // The plug-in model, loaded and exposed on the loop thread.
  bool LoadPluginModel(const std::string& document) {
    std::ofstream(scratch_.LinuxPath() + "/model.xml") << document;
    const std::string path = scratch_.WindowsPath() + "\\model.xml";
    bool loaded = false;
    loop_.InvokeSync(Core::MakeCallCommand([&] {
                       pluginModel_.reset(new CSkinModel(&loop_, &loop_, &pluginLog_));
                       loaded = LoadPluginSkinModel(path.c_str(), *pluginModel_, connections_, &pluginLog_, nullptr,
                                                    nullptr, nullptr);
                       pluginModel_->Expose("dsp.input0");
                       pluginModel_->Expose("dsp.output_curve0");
                     }),
                     true);
    return loaded;
  }

  // The editor's model on this thread, mirroring the plug-in model.
  bool MirrorPluginModel() {
    invoker_.reset(new GUI::CWin32ThreadInvoker(window_));
    timer_.reset(new System::CThreadedTimer(invoker_.get(), true));
    serializer_.reset(new System::CThreadInvokerSerializer(invoker_.get(), timer_.get(), 50));
    serializer_->Start();
    editorModel_.reset(new CSkinModel(timer_.get(), serializer_.get(), &editorLog_));
    return ProxySkinModelObjects(*editorModel_, *pluginModel_, nullptr);
  }

  // Lets the virtual clock move by one tick once both loop threads (the
  // plug-in's and the threaded timer's) sleep on their next deadlines.
  static void AdvanceOneTick() {
    while (Win32TestDriver::CountVirtualClockWaiters() != 2) std::this_thread::yield();
    Win32TestDriver::AdvanceVirtualClock(50);
  }

  // Reads and handles one message of this thread: a tick of the editor.
  static void DispatchOneMessage() {
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    DispatchMessageA(&msg);
  }

  Win32TestDriver::ScratchFolder scratch_;
  HWND window_ = nullptr;
  System::CMessageLoopThread loop_;
  Objects::CMTCaptureParam input_;
  CMTCurveFactory curve_;
  Tests::TPointerVector<IPluginGUIConnections::IParam> inputs_;
  Tests::TPointerVector<IConstCurveFactory> curves_;
  CGUIConnections connections_;
  CoreUtilities::CMemMessageLog pluginLog_;
  CoreUtilities::CMemMessageLog editorLog_;
  std::unique_ptr<CSkinModel> pluginModel_;
  std::unique_ptr<GUI::CWin32ThreadInvoker> invoker_;
  std::unique_ptr<System::CThreadedTimer> timer_;
  std::unique_ptr<System::CThreadInvokerSerializer> serializer_;
  std::unique_ptr<CSkinModel> editorModel_;
};

TEST_F(PluginModelAcrossThreadsTest, EditsReachThePluginAndPublishedCurvesReachTheEditorWithinOneTick) {
  ASSERT_TRUE(LoadPluginModel("<MODEL><EXPOSED_OBJECTS object_ids='dsp.input0;dsp.output_curve0'/></MODEL>"));
  ASSERT_EQ(pluginLog_.CountMessages(0), 0);
  ASSERT_TRUE(MirrorPluginModel());

  // A parameter set on the mirror is the plug-in's input parameter when the
  // call returns.
  ICaptureParam* mirrorParam = GetObjectAs<ICaptureParam>(editorModel_->GetObjects(), "dsp.input0", false);
  ASSERT_NE(mirrorParam, nullptr);
  mirrorParam->SetValue(0.7);
  EXPECT_EQ(input_.GetValue(), 0.7);
  mirrorParam->Capture();
  EXPECT_TRUE(input_.IsCaptured());
  mirrorParam->Release();
  EXPECT_FALSE(input_.IsCaptured());

  // A curve published on a third thread.
  IConstCaptureCurve* mirrorCurve =
      GetObjectAs<IConstCaptureCurve>(editorModel_->GetObjects(), "dsp.output_curve0", false);
  ASSERT_NE(mirrorCurve, nullptr);
  CFirstNotification pluginCurveChanged;
  IConstCaptureCurve* pluginCurve = nullptr;
  loop_.InvokeSync(Core::MakeCallCommand([&] {
                     pluginCurve =
                         GetObjectAs<IConstCaptureCurve>(pluginModel_->GetObjects(), "dsp.output_curve0", false);
                     pluginCurve->GetValueChangedEvent().AppendListener(pluginCurveChanged);
                   }),
                   true);
  std::thread audio([this] { curve_.SetValue(Math::CConstantFunction(0.25)); });
  audio.join();
  EXPECT_NE(mirrorCurve->GetValue().Evaluate(0.0), 0.25);

  // The plug-in model's refresh takes the curve (and the mirror's proxy
  // queues its update) on the loop thread; the editor's next tick shows it.
  AdvanceOneTick();
  pluginCurveChanged.Wait();
  DispatchOneMessage();
  EXPECT_EQ(mirrorCurve->GetValue().Evaluate(0.0), 0.25);

  loop_.InvokeSync(
      Core::MakeCallCommand([&] { pluginCurve->GetValueChangedEvent().RemoveListener(pluginCurveChanged); }), true);
}

}  // namespace
