/*
 * Carries events and calls between a source's thread and its proxy's thread. Source events record
 * state and post steps to the target invoker; writes and gestures go the other way as synchronous
 * steps that first test whether the source has left. Disconnect must run before the derived
 * proxy's members go, because the detach step is one of them.
 */
#include "datamodel/proxies/MTProxyBase.h"

namespace Pollux {
namespace DataModel {

// A queued step: runs on the target thread, and only while the proxy lives.
class CMTProxyBase::CPostedStep : public Core::ICommand {
 public:
  CPostedStep(std::shared_ptr<CToken> token, void (CMTProxyBase::*step)()) : m_token(std::move(token)), m_step(step) {}
  void Execute() override {
    // Tested when the step runs, not when it is posted. No lock is needed between test and call,
    // since the proxy is destroyed on this same thread.
    if (CMTProxyBase* proxy = m_token->proxy.load()) (proxy->*m_step)();
  }

 private:
  std::shared_ptr<CToken> m_token;
  void (CMTProxyBase::*m_step)();
};

CMTProxyBase::CMTProxyBase(System::IThreadInvoker* targetInvoker, System::IThreadInvoker* sourceInvoker)
    : m_targetInvoker(targetInvoker),
      m_sourceInvoker(sourceInvoker),
      m_token(std::make_shared<CToken>()),
      m_capturedListener(this, &CMTProxyBase::OnSourceCaptured),
      m_releasedListener(this, &CMTProxyBase::OnSourceReleased) {
  m_token->proxy.store(this);
}

CMTProxyBase::~CMTProxyBase() { m_token->proxy.store(nullptr); }

void CMTProxyBase::Connect(const IMTProxySourceEntry* entry, Core::ICommand* connect) {
  std::unique_ptr<Core::ICommand> follow(connect);
  auto step = [this, &follow, entry] {
    if (entry != nullptr && !entry->HoldsSource()) {
      m_sourceLost.store(true);
      return;
    }
    follow->Execute();
    if (entry != nullptr) m_sourceWatch.reset(entry->Watch(Core::MakeCallCommand([this] { LoseSource(); })));
  };
  Core::TCallCommand<decltype(step)> connectStep(step);
  // An unowned hand-over: when the send fails, nothing is followed.
  m_connected = m_sourceInvoker != nullptr && m_sourceInvoker->InvokeSync(&connectStep, false);
  // The step did not run, so the entry is asked here; without an entry the source counts as
  // present.
  if (!m_connected && entry != nullptr && !entry->HoldsSource()) m_sourceLost.store(true);
  // Raised after the step rather than inside it, so that listeners run on the target thread.
  if (m_connected && m_proxyCaptured.load()) m_capturedEvent.Notify();
}

// A step of the proxy's on the source thread, run unless the source has
// left: it is only ever read there, and leaves there.
class CMTProxyBase::CSourceStep : public Core::ICommand {
 public:
  CSourceStep(CMTProxyBase& proxy, Core::ICommand* step) : m_proxy(proxy), m_step(step) {}
  void Execute() override {
    if (!m_proxy.m_sourceLost.load()) m_step->Execute();
  }

 private:
  CMTProxyBase& m_proxy;
  std::unique_ptr<Core::ICommand> m_step;
};

void CMTProxyBase::Disconnect() {
  // Emptied before the wait below, so a step the source posts in the meantime finds no proxy
  // either.
  m_token->proxy.store(nullptr);
  if (!m_connected) return;
  m_connected = false;
  Core::TCommand<CMTProxyBase> disconnect(this, &CMTProxyBase::DisconnectOnSourceThread);
  // An unowned hand-over: when the send fails, the step runs here.
  if (!m_sourceInvoker->InvokeSync(&disconnect, false)) disconnect.Execute();
}

void CMTProxyBase::DisconnectOnSourceThread() {
  // The watch goes first, so that it cannot call LoseSource any more. A source already lost was
  // detached there and may be gone, so it is not touched again.
  std::unique_ptr<Core::IDisconnect> watch(std::move(m_sourceWatch));
  if (watch) watch->Disconnect();
  if (!m_sourceLost.load() && m_detach != nullptr) m_detach->Execute();
}

void CMTProxyBase::LoseSource() {
  // The exchange lets only the first call detach, and from here on queued source steps skip the
  // source.
  if (m_sourceLost.exchange(true)) return;
  // The watch that tells this may be the caller: it stays until the proxy
  // goes.
  if (m_detach != nullptr) m_detach->Execute();
}

bool CMTProxyBase::SendToSource(Core::ICommand* command) {
  return m_sourceInvoker->InvokeSync(new CSourceStep(*this, command), true);
}

void CMTProxyBase::AttachCaptureListeners(Core::IConstCapture& source) {
  source.GetCapturedEvent().AppendListener(m_capturedListener);
  source.GetReleasedEvent().AppendListener(m_releasedListener);
}

void CMTProxyBase::DetachCaptureListeners(Core::IConstCapture& source) {
  source.GetCapturedEvent().RemoveListener(m_capturedListener);
  source.GetReleasedEvent().RemoveListener(m_releasedListener);
}

void CMTProxyBase::TakeSourceCaptureState(bool captured) {
  m_proxyCaptured.store(captured);
  m_recordedCaptured.store(captured);
}

void CMTProxyBase::Post(void (CMTProxyBase::*step)()) {
  if (m_targetInvoker != nullptr) m_targetInvoker->InvokeAsync(new CPostedStep(m_token, step), true);
}

void CMTProxyBase::OnSourceCaptured() {
  m_recordedCaptured.store(true);
  if (!m_proxyCaptured.load()) PostCaptureSync();
}

void CMTProxyBase::OnSourceReleased() {
  m_recordedCaptured.store(false);
  if (m_proxyCaptured.load()) PostCaptureSync();
}

void CMTProxyBase::SyncCapture() {
  const bool recorded = m_recordedCaptured.load();
  // A grab and release that both come before this step cancel out: the recorded flag goes false,
  // true, false, equals the proxy's, and no event is raised.
  if (recorded == m_proxyCaptured.load()) return;
  m_proxyCaptured.store(recorded);
  if (recorded)
    m_capturedEvent.Notify();
  else
    m_releasedEvent.Notify();
}

void CMTProxyBase::ForwardGesture(bool capture, Core::ICommand* step) {
  // The flag changes before the step is sent, so the source's own event finds it already set and
  // posts no sync; listeners hear the gesture once, from here.
  const bool wasCaptured = m_proxyCaptured.exchange(capture);
  SendToSource(step);
  if (capture && !wasCaptured) m_capturedEvent.Notify();
  if (!capture && wasCaptured) m_releasedEvent.Notify();
}

}  // namespace DataModel
}  // namespace Pollux
