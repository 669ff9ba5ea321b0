// The shared-data service: the name tree, listeners with their settings, the
// tokens queued per task, and the host's own answer to a value token sent by
// a plug-in (setting the control's value, at the host's next idle).
#include "DAE.h"
#include "hostdriver/Engine.h"
#include "platform/host/engine/Engine.h"
#include "testdriver/Clock.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Keeps a tree of names, a table of listener settings and one token queue per task, in a single
// state behind one mutex. A sent token is copied into the task queue of each listener whose
// settings match it; the plug-in takes it from there and later hands it back to be deleted.
// Listeners and tasks enter the tables through the object hooks, and must be there before settings
// can be changed or tokens taken. A dispatched token that asks for a control value also waits for
// the host's idle call, which passes it to the installed setter after releasing the lock.
constexpr int32_t kListenerType = 56;
constexpr int32_t kTaskType = 57;
constexpr uint32_t kRootId = 1;
constexpr OSType kSet = MakeOSType('S', 'E', 'T', 'V');
constexpr OSType kControlValue = MakeOSType('C', 'A', 'V', 'L');

struct Name {
  uint32_t parent;
  std::string text;
};

// The queue owns the token until it is taken. The task value is copied at delivery, so changing it
// on the listener later does not affect a token already waiting.
struct Delivery {
  void* listener;
  void* taskValue;
  SFicSDSToken* token;
};

struct ServiceState {
  std::mutex mutex;
  std::map<uint32_t, Name> names;  // the root (id 1, empty text) is always there
  // Counts up and is set back only by a reset, so the id of a freed name is not handed out again
  // in between.
  uint32_t nextId = kRootId + 1;
  std::map<void*, HostTestDriver::ListenerSettings> listeners;
  // A task keeps its entry while nothing waits; a missing entry means the object is not a known
  // task.
  std::map<void*, std::deque<Delivery>> tasks;
  std::deque<SFicSDSToken> dispatched;  // the latest kKeptDispatchedTokens
  std::deque<SFicSDSToken> valueAnswers;
  HostTestDriver::ControlValueSetter setter;
  int personalityIdles = 0;
  uint32_t clockStepPerTake = 0;
  // Goes up when a token is taken and down when it is handed back.
  int tokensOut = 0;
};

ServiceState& State() {
  static ServiceState* state = [] {
    auto* made = new ServiceState;  // outlives the plug-ins' static destructors
    made->names[kRootId] = Name{0, ""};
    return made;
  }();
  return *state;
}

// Called with the lock held.
bool FindChild(uint32_t parent, const std::string& text, uint32_t& id) {
  // The map is keyed by id, so a search by text walks it. The first match is enough, because
  // FicSDSReserveName refuses a second name with the same text under one parent.
  for (const auto& entry : State().names) {
    if (entry.first != kRootId && entry.second.parent == parent && entry.second.text == text) {
      id = entry.first;
      return true;
    }
  }
  return false;
}

// Needs the lock held. Callers may write the root as 0 as well as by its id.
bool IsKnownParent(uint32_t parent) { return parent == 0 || State().names.count(parent) > 0; }

// Called with the lock held: frees a name and everything under it.
void FreeTree(uint32_t id) {
  // The children are collected first: the recursion erases from the map, which could invalidate
  // the iterator of a loop still walking it.
  std::vector<uint32_t> children;
  for (const auto& entry : State().names)
    if (entry.first != kRootId && entry.second.parent == id) children.push_back(entry.first);
  for (uint32_t child : children) FreeTree(child);
  if (id != kRootId) State().names.erase(id);
}

// Called with the lock held: queues a copy of the token for every listener it
// reaches.
void Deliver(const SFicSDSToken& token) {
  for (const auto& entry : State().listeners) {
    const HostTestDriver::ListenerSettings& listener = entry.second;
    // The five fields must be equal, with no wildcard. A listener without a task receives nothing.
    if (listener.task == nullptr || listener.name != token.addressee || listener.type != token.type ||
        listener.subType != token.subType || listener.protocol != token.protocol ||
        listener.manufacturer != token.manufacturer)
      continue;
    auto task = State().tasks.find(listener.task);
    // FicSDSSetListenerTask stores the pointer unchecked, so it may name an object that is not a
    // known task.
    if (task == State().tasks.end()) continue;
    if (listener.latestOnly) {  // a waiting token of this listener is replaced
      bool replaced = false;
      for (Delivery& waiting : task->second) {
        // Only the token's content is overwritten. The entry keeps its place in the queue and the
        // task value it was queued with.
        if (waiting.listener == entry.first) {
          *waiting.token = token;
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
    }
    // Listeners get separate copies, since FicSDSDoneWithToken deletes each one on its own.
    task->second.push_back({entry.first, listener.taskValue, new SFicSDSToken(token)});
  }
}

// Needs the lock held for as long as the returned pointer is used, because a deletion would free
// the settings behind it.
HostTestDriver::ListenerSettings* ListenerOf(void* listener) {
  auto it = State().listeners.find(listener);
  return it == State().listeners.end() ? nullptr : &it->second;
}

// Applies one change to a listener's settings under the lock. For an object that is not a known
// listener the change does not run and the caller gets kSharedDataBadObject.
template <class Change>
OSErr ChangeListener(void* listener, Change change) {
  std::lock_guard<std::mutex> guard(State().mutex);
  HostTestDriver::ListenerSettings* settings = ListenerOf(listener);
  if (settings == nullptr) return kSharedDataBadObject;
  change(*settings);
  return 0;
}

// Needs the lock held. The tasks stay known; just their waiting tokens are deleted.
void ClearQueues() {
  for (auto& task : State().tasks) {
    for (Delivery& delivery : task.second) delete delivery.token;
    task.second.clear();
  }
}

}  // namespace

namespace HostEngine {

void SharedDataObjectMade(void* object, int32_t standardType) {
  std::lock_guard<std::mutex> guard(State().mutex);
  // Assigning gives a listener made at a reused address fresh settings. The task line below
  // creates an empty queue but leaves an existing one as it is.
  if (standardType == kListenerType) State().listeners[object] = HostTestDriver::ListenerSettings{};
  if (standardType == kTaskType) State().tasks[object];
}

void SharedDataObjectDeleted(void* object) {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().listeners.erase(object);
  // The same call serves both kinds of object, so an address missing from either table simply
  // finds nothing there.
  auto task = State().tasks.find(object);
  if (task != State().tasks.end()) {
    for (Delivery& delivery : task->second) delete delivery.token;
    State().tasks.erase(task);
  }
  for (auto& entry : State().tasks) {  // tokens of a deleted listener are dropped
    auto& queue = entry.second;
    // Erasing returns the next position, so the iterator is advanced by hand only when the entry
    // stays.
    for (auto it = queue.begin(); it != queue.end();) {
      if (it->listener == object) {
        delete it->token;
        it = queue.erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace HostEngine

// Writes the id only on success. For example, after a reset "a" under 0 gets id 2 with the root as
// parent, and "b" under 2 then gets id 3.
extern "C" OSErr FicSDSReserveName(uint32_t parent, const char* name, uint32_t* id) {
  if (name == nullptr || id == nullptr) return kSharedDataNoSuchName;
  std::lock_guard<std::mutex> guard(State().mutex);
  if (!IsKnownParent(parent)) return kSharedDataNoSuchName;
  // Stored under one id, so that names reserved with parent 0 and with the root's id share one set
  // of siblings.
  const uint32_t under = parent == 0 ? kRootId : parent;
  uint32_t existing = 0;
  if (FindChild(under, name, existing)) return kSharedDataNameInUse;
  *id = State().nextId++;
  State().names[*id] = Name{under, name};
  return 0;
}

extern "C" OSErr FicSDSGetNameId(uint32_t parent, const char* name, uint32_t* id) {
  if (name == nullptr || id == nullptr) return kSharedDataNoSuchName;
  std::lock_guard<std::mutex> guard(State().mutex);
  const uint32_t under = parent == 0 ? kRootId : parent;
  if (name[0] == '\0') {  // the empty name is the parent itself
    if (!IsKnownParent(parent)) return kSharedDataNoSuchName;
    *id = under;
    return 0;
  }
  // FindChild writes the id only when it finds the name, so a failed lookup leaves the caller's
  // value unchanged.
  return FindChild(under, name, *id) ? 0 : kSharedDataNoSuchName;
}

// With a name, frees that child of the parent; with null, frees the parent itself. Everything
// below goes too.
extern "C" OSErr FicSDSFreeName(uint32_t parent, const char* name) {
  std::lock_guard<std::mutex> guard(State().mutex);
  uint32_t id = parent;
  if (name != nullptr && !FindChild(parent == 0 ? kRootId : parent, name, id)) return kSharedDataNoSuchName;
  // Refuses the root under both of its spellings, since the other calls count on it being there.
  if (id == 0 || id == kRootId || State().names.count(id) == 0) return kSharedDataNoSuchName;
  FreeTree(id);
  return 0;
}

// The id is stored without looking it up in the tree, and the third argument is not used.
extern "C" OSErr FicSDSSetListenerName(void* listener, uint32_t name, int32_t) {
  return ChangeListener(listener, [name](HostTestDriver::ListenerSettings& s) { s.name = name; });
}
extern "C" OSErr FicSDSSetListenerType(void* listener, OSType type) {
  return ChangeListener(listener, [type](HostTestDriver::ListenerSettings& s) { s.type = type; });
}
extern "C" OSErr FicSDSSetListenerSubType(void* listener, OSType subType) {
  return ChangeListener(listener, [subType](HostTestDriver::ListenerSettings& s) { s.subType = subType; });
}
extern "C" OSErr FicSDSSetListenerGoal(void* listener, int32_t goal) {
  return ChangeListener(listener, [goal](HostTestDriver::ListenerSettings& s) { s.goal = goal; });
}
extern "C" OSErr FicSDSSetListenerCriticalFlag(void* listener, uint8_t critical) {
  return ChangeListener(listener, [critical](HostTestDriver::ListenerSettings& s) { s.critical = critical != 0; });
}
extern "C" OSErr FicSDSSetListenerLatestFlag(void* listener, uint8_t latestOnly) {
  return ChangeListener(listener, [latestOnly](HostTestDriver::ListenerSettings& s) { s.latestOnly = latestOnly; });
}
extern "C" OSErr FicSDSSetListenerTaskVal(void* listener, void* taskValue) {
  return ChangeListener(listener, [taskValue](HostTestDriver::ListenerSettings& s) { s.taskValue = taskValue; });
}
// Null takes the listener out of delivery. Tokens already queued stay with the earlier task.
extern "C" OSErr FicSDSSetListenerTask(void* listener, void* task) {
  return ChangeListener(listener, [task](HostTestDriver::ListenerSettings& s) { s.task = task; });
}
extern "C" OSErr FicSDSSetListenerProtocol(void* listener, OSType protocol) {
  return ChangeListener(listener, [protocol](HostTestDriver::ListenerSettings& s) { s.protocol = protocol; });
}
extern "C" OSErr FicSDSSetListenerManufacturer(void* listener, OSType manufacturer) {
  return ChangeListener(listener,
                        [manufacturer](HostTestDriver::ListenerSettings& s) { s.manufacturer = manufacturer; });
}

extern "C" OSErr FicSDSDispatchToken(const SFicSDSToken* token) {
  if (token == nullptr) return kSharedDataBadObject;
  std::lock_guard<std::mutex> guard(State().mutex);
  State().dispatched.push_back(*token);
  // Dropping the oldest after adding keeps the record within its limit, however many tokens are
  // sent.
  if (State().dispatched.size() > HostTestDriver::kKeptDispatchedTokens) State().dispatched.pop_front();
  Deliver(*token);
  // The host sets a control's value when asked to; never inside this call.
  if (token->type == kSet && token->subType == kControlValue) State().valueAnswers.push_back(*token);
  return 0;
}

// An empty queue is no error: the result is 0 and the token null, so callers must test the token.
// A token handed out belongs to the caller until FicSDSDoneWithToken.
extern "C" OSErr FicSDSGetTokenAndTaskVal(void* task, void** listener, void** taskValue, SFicSDSToken** token) {
  if (token == nullptr) return kSharedDataBadObject;
  *token = nullptr;
  uint32_t step = 0;
  {
    std::lock_guard<std::mutex> guard(State().mutex);
    // Copied under the lock so that the clock can be advanced after its release. An unknown task
    // returns before that; an empty queue does not.
    step = State().clockStepPerTake;
    auto it = State().tasks.find(task);
    if (it == State().tasks.end()) return kSharedDataBadObject;
    if (!it->second.empty()) {
      const Delivery delivery = it->second.front();
      it->second.pop_front();
      if (listener != nullptr) *listener = delivery.listener;
      if (taskValue != nullptr) *taskValue = delivery.taskValue;
      *token = delivery.token;
      ++State().tokensOut;
    }
  }
  if (step != 0 && Win32TestDriver::IsVirtualClock()) Win32TestDriver::AdvanceVirtualClock(step);
  return 0;
}

extern "C" OSErr FicSDSDoneWithToken(SFicSDSToken* token) {
  if (token == nullptr) return kSharedDataBadObject;
  std::lock_guard<std::mutex> guard(State().mutex);
  --State().tokensOut;
  delete token;
  return 0;
}

extern "C" void FicPersonalityDoIdle() {
  std::lock_guard<std::mutex> guard(State().mutex);
  ++State().personalityIdles;
}

namespace HostTestDriver {

// Manufacturer and protocol are fixed here, so a listener must be set to the same two codes to
// receive the token. Fields not assigned are zero.
SFicSDSToken MakeToken(uint32_t addressee, OSType type, OSType subType, uint16_t size) {
  SFicSDSToken token{};
  token.addressee = addressee;
  token.type = type;
  token.subType = subType;
  token.manufacturer = MakeOSType('D', 'G', 'D', 'N');
  token.protocol = MakeOSType('C', 't', 'r', 'l');
  token.sender = addressee;
  token.size = size;
  return token;
}

// Unlike FicSDSDispatchToken, this neither records the token nor queues an answer to it.
void SendHostToken(const SFicSDSToken& token) {
  std::lock_guard<std::mutex> guard(State().mutex);
  Deliver(token);
}

std::vector<SFicSDSToken> DispatchedTokens() {
  std::lock_guard<std::mutex> guard(State().mutex);
  return std::vector<SFicSDSToken>(State().dispatched.begin(), State().dispatched.end());
}

void ClearDispatchedTokens() {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().dispatched.clear();
}

// Walks from the name up to the root, putting each parent in front: "b" under "a" gives "a|b". The
// root and unknown ids give an empty text.
std::string SharedDataNameOf(uint32_t id) {
  std::lock_guard<std::mutex> guard(State().mutex);
  std::string path;
  for (auto it = State().names.find(id); it != State().names.end() && it->first != kRootId;
       it = State().names.find(it->second.parent))
    path = path.empty() ? it->second.text : it->second.text + "|" + path;
  return path;
}

int ReservedNameCount() {
  std::lock_guard<std::mutex> guard(State().mutex);
  // The root is in the map but was not reserved by anyone.
  return static_cast<int>(State().names.size()) - 1;
}

std::vector<ListenerSettings> SharedDataListeners() {
  std::lock_guard<std::mutex> guard(State().mutex);
  std::vector<ListenerSettings> listeners;
  // The order is that of the objects' addresses, not of their creation.
  for (const auto& entry : State().listeners) listeners.push_back(entry.second);
  return listeners;
}

int WaitingTokenCount() {
  std::lock_guard<std::mutex> guard(State().mutex);
  size_t count = 0;
  for (const auto& task : State().tasks) count += task.second.size();
  return static_cast<int>(count);
}

int TokensHeldByPlugIn() {
  std::lock_guard<std::mutex> guard(State().mutex);
  return State().tokensOut;
}

int PersonalityIdleCount() {
  std::lock_guard<std::mutex> guard(State().mutex);
  return State().personalityIdles;
}

// Takes effect only while the virtual clock is in use; 0 turns it off.
void AdvanceClockOnEachTokenTaken(uint32_t milliseconds) {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().clockStepPerTake = milliseconds;
}

void AnswerValueTokensWith(ControlValueSetter setter) {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().setter = std::move(setter);
}

int RunHostIdle() {
  std::deque<SFicSDSToken> answers;
  ControlValueSetter setter;
  {
    std::lock_guard<std::mutex> guard(State().mutex);
    // Taking the whole queue at once means that value tokens sent by the setter's own calls wait
    // for the next idle.
    answers.swap(State().valueAnswers);
    setter = State().setter;
  }
  // Without a setter, the answers just taken are dropped.
  if (!setter) return 0;
  // Outside the lock: the setter calls into the plug-in, which sends tokens.
  for (const SFicSDSToken& token : answers) setter(token.addressee, token.PayloadLong(kTokenValueOffset));
  return static_cast<int>(answers.size());
}

// Listeners and tasks stay registered with their settings, and tokens the plug-in has already
// taken are not deleted.
void ResetSharedDataService() {
  std::lock_guard<std::mutex> guard(State().mutex);
  ClearQueues();
  State().names.clear();
  State().names[kRootId] = Name{0, ""};
  State().nextId = kRootId + 1;
  State().dispatched.clear();
  State().valueAnswers.clear();
  State().setter = nullptr;
  State().personalityIdles = 0;
  State().clockStepPerTake = 0;
  State().tokensOut = 0;
}

}  // namespace HostTestDriver
