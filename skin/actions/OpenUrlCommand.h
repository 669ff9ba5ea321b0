#pragma once

// The command behind FUNCTION_INVOKE_ACTION "OpenUrl": opens the current
// text of a string object through the system shell. Skins are outside
// input, so only web and mail addresses (http, https, mailto) and existing
// documents that are not programs are opened; anything else is refused with
// a warning in the model's log.

#include "core/events/Command.h"
#include "core/objects/Connect.h"
#include "core/objects/Disconnect.h"
#include "datamodel/capture/CaptureKinds.h"
#include "skin/model/SkinModel.h"

namespace Pollux {
namespace AppEngine {

// Whether the address may be handed to the shell (see above).
bool IsOpenableAddress(const char* address);

class COpenUrlFunctionWrapperCommand : public virtual Core::ICommand,
                                       public virtual Core::IDisconnect,
                                       public virtual Core::TIConnect<DataModel::IConstCaptureString> {
 public:
  // Refusals are logged to the model's log (model is not owned; null logs
  // nothing).
  explicit COpenUrlFunctionWrapperCommand(ISkinModel* model) : m_model(model) {}

  // The string whose text is opened (not owned; replaces any earlier one).
  void Connect(DataModel::IConstCaptureString* text) override { m_text = text; }
  void Disconnect() override { m_text = nullptr; }
  void Execute() override;

 private:
  ISkinModel* m_model;
  DataModel::IConstCaptureString* m_text = nullptr;
};

}  // namespace AppEngine
}  // namespace Pollux
