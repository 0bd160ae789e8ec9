#include "platform/net/sync/replica.h"

#include <stdexcept>

#include "platform/data/type_info.h"
#include "platform/net/network_transform.h"
#include "platform/net/sync/session.h"

namespace tovake {
namespace {

void RunHook(NetworkBehaviour* behaviour, void (NetworkBehaviour::*hook)()) {
  if (behaviour) Guarded(behaviour, [&] { (behaviour->*hook)(); });
}

}  // namespace

void UntypedNetworked::ThrowNotSpawned() const {
  throw std::logic_error(
      fmt::format("Error when accessing {}. Networked properties can only be accessed when Spawned() has been called.",
                  field ? field->name : "a value that is not NETWORKED below a NetworkObject"));
}

Replica::Replica(NetworkObject& object) : object(object) {
  AddTree(object.GetTransform());
  networkTransform = object.GetComponent<NetworkTransform>();
  LayOutWords();
}

void Replica::AddTree(const Transform& root) {
  for (const auto& component : root.GetGameObject().Components()) {
    components.emplace_back(component.get());
    if (auto* behaviour = dynamic_cast<NetworkBehaviour*>(component.get())) Add(*behaviour);
  }
  for (const Transform* child : root.Children()) AddTree(*child);
}

void Replica::Add(NetworkBehaviour& behaviour) {
  behaviour.networkObject = object;
  behaviours.emplace_back(behaviour);
  renderers.Add({&behaviour, behaviour.IsActiveAndEnabled()});
  tickers[static_cast<size_t>(behaviour.GetTickPhase())].emplace_back(behaviour);
  if (behaviour.TicksOnProxies()) proxyTickers.emplace_back(behaviour);
  if (auto* mirror = dynamic_cast<NetworkMirror*>(&behaviour)) mirrors.emplace_back(mirror);

  const RegisteredType* type = behaviour.FindType();
  if (!type) return;
  for (const RpcMethod* method : type->info().Traits<RpcMethod>()) methods.push_back({behaviour, method});
  for (const NetworkedField* field : type->info().Traits<NetworkedField>()) {
    field->find(behaviour).field = field;
    fields.push_back({behaviour, field, 0, field->wordCount});
  }
}

// The words with a change handler lie together, so that one comparison tells of a tick in which none has changed.
void Replica::LayOutWords() {
  int count = kPoseWords;
  const auto append = [&](bool ownerOnly, bool isWatched) {
    for (Field& field : fields) {
      const bool isOwners = field.description->ownerOnly || field.behaviour->ownerOnly;
      if (isOwners != ownerOnly || (field.description->onChanged != nullptr) != isWatched) continue;
      field.firstWord = std::exchange(count, count + field.description->wordCount);
    }
    return count;
  };
  firstWatchedWord = append(false, false);
  sharedWordCount = append(false, true);
  announced.resize(append(true, true) - firstWatchedWord);
  words.resize(append(true, false));
  std::ranges::copy_if(fields, std::back_inserter(watchedFields),
                       [](const Field& field) { return field.description->onChanged != nullptr; });
  std::vector<int> found;
  for (const Field& field : fields) {
    for (const int first : field.description->positions.View()) found.push_back(field.firstWord + first);
  }
  std::ranges::sort(found);
  for (const int first : found) positionWords.Add(first);
}

bool Replica::Fits(const ObjectState& state) const {
  return state.sharedWordCount == sharedWordCount && state.wordCount == std::ssize(words) &&
         state.positionWords == positionWords;
}

bool Replica::Moves() const { return networkTransform != nullptr; }

Session& Replica::GetSession() const { return *runner->session; }

bool Replica::HasInputAuthority() const {
  return runner && !identity.inputAuthority.IsNone() && identity.inputAuthority == runner->LocalPlayer();
}

NetworkPose Replica::ReadPose(std::span<const int32_t> words) {
  const auto part = [&](int index) { return static_cast<float>(words[index]) / kRotationSteps; };
  const Vec4 rotation(part(3), part(4), part(5), part(6) + 1);
  const float length = glm::length(rotation);
  const Vec4 unit = length > 0 ? rotation / length : Vec4(0, 0, 0, 1);
  return {WordCodec<Vec3>::Read(words.data()), Quat(unit.w, unit.x, unit.y, unit.z)};
}

// The identity rotation is all zeros, which cost nothing to send. Of the two quaternions of a rotation it takes the one
// with w at least 0, whose w follows from x, y and z to within a little (SerializeChanges).
void Replica::SetPose(const NetworkPose& pose) {
  WordCodec<Vec3>::Write(pose.position, words.data());
  const Quat rotation = pose.rotation.w < 0 ? -pose.rotation : pose.rotation;
  const float parts[] = {rotation.x, rotation.y, rotation.z, rotation.w - 1};
  for (int i = 0; i < 4; ++i) words[3 + i] = std::isfinite(parts[i]) ? RoundToInt(parts[i] * kRotationSteps) : 0;
}

void Replica::Begin(NetworkRunner& newRunner, const GameObject& newPrefab, const ObjectState& newIdentity) {
  runner = newRunner;
  prefab = newPrefab;
  identity = newIdentity;
  identity.sharedWordCount = sharedWordCount;
  identity.positionWords = positionWords;
  isSpawned = true;
  isSimulated = runner->IsServer() || IsUnconfirmed() || HasInputAuthority();
  isLeaving = false;
  spawnTick = tickedThrough = runner->Tick();

  std::ranges::fill(announced, 0);
  for (const Field& field : fields) {
    if (!field.behaviour) continue;
    field.description->find(*field.behaviour).words = words.data() + field.firstWord;
    field.description->reset(*field.behaviour);
  }
  for (Component* component : components) {
    if (component) component->BeginLease();
  }
}

void Replica::StoreSpawnState() {
  const Transform& transform = object.GetTransform();
  SetPose({transform.Position(), transform.Rotation()});
  if (networkTransform) networkTransform->Reset();
  if (isSimulated) StoreState(tickedThrough);
}

void Replica::ForEachBehaviour(Hook hook) {
  for (NetworkBehaviour* behaviour : behaviours) RunHook(behaviour, hook);
}

void Replica::RunSpawned() {
  hasRunSpawned = true;
  ForEachBehaviour(&NetworkBehaviour::Spawned);
}

void Replica::RunPredictedSpawned() { ForEachBehaviour(&NetworkBehaviour::PredictedSpawnSpawned); }
void Replica::RunPredictionFailed() { ForEachBehaviour(&NetworkBehaviour::PredictedSpawnFailed); }

void Replica::Confirm(const ObjectState& confirmed) {
  identity = confirmed;
  GetSession().ticks.Confirm(*this);
  ForEachBehaviour(&NetworkBehaviour::PredictedSpawnSuccess);
}

void Replica::End() {
  isLeaving = true;
  if (std::exchange(hasRunSpawned, false)) ForEachBehaviour(&NetworkBehaviour::Despawned);
  isSpawned = false;
  for (Component* component : components) {
    if (component) component->EndLease();
  }
}

void Replica::BeforeTicks() {
  if (!isSimulated) return;
  for (NetworkMirror* mirror : mirrors) mirror->BeforeTicks();
}

void Replica::RunPredictedUpdate(TickPhase phase) {
  for (NetworkBehaviour* behaviour : behaviours) {
    if (CanRun(behaviour) && behaviour->GetTickPhase() == phase) {
      RunHook(behaviour, &NetworkBehaviour::PredictedSpawnUpdate);
    }
  }
}

bool Replica::CanRun(const NetworkBehaviour* behaviour) const {
  return !isLeaving && behaviour && behaviour->IsActiveAndEnabled();
}

// Most behaviours do not override it, and leave the list the first time that shows. One that is switched off stays on
// it, in its place, for when it is switched on again.
void Replica::RunRepeatedHook(HookList<Listed>& list, Hook hook, bool NetworkBehaviour::* isOverridden) {
  // The behaviours lie apart in memory: asking for all of them at once costs about what waiting for the first does.
  for (size_t place = 0; place < list.Size(); ++place) {
    if (list[place].isRunning) __builtin_prefetch(list[place].behaviour);
  }
  // A gap is not running, so the walk need not test for gaps apart.
  constexpr bool kVisitsGaps = true;
  list.Walk<kVisitsGaps>([&](const Listed& listed, size_t place) {
    if (!listed.isRunning || isLeaving) return;
    NetworkBehaviour* behaviour = listed.behaviour;
    RunHook(behaviour, hook);
    if (!(behaviour->*isOverridden)) list.Remove(place);
  });
}

void Replica::OnRunningChanged(const NetworkBehaviour& behaviour) {
  const bool isRunning = behaviour.IsActiveAndEnabled();
  for (size_t place = 0; place < renderers.Size(); ++place) {
    if (renderers[place].behaviour == &behaviour) renderers[place].isRunning = isRunning;
  }
  if (!isSpawned || !runner || !runner->session) return;
  for (size_t phase = 0; phase < kTickPhaseCount; ++phase) {
    if (std::ranges::find(tickers[phase], &behaviour) != tickers[phase].end()) {
      GetSession().ticks.OnRunningChanged(behaviour, static_cast<TickPhase>(phase), isRunning);
    }
  }
}

void Replica::StoreState(int tick) {
  tickedThrough = tick;
  for (NetworkMirror* mirror : mirrors) mirror->StoreState();
}

void Replica::RunProxyTick() {
  if (proxyTickers.empty()) return;
  scratch = words;
  for (NetworkBehaviour* behaviour : proxyTickers) {
    if (CanRun(behaviour)) RunHook(behaviour, &NetworkBehaviour::OnTick);
  }
  RestoreWords(scratch);
}

void Replica::LoadState(std::span<const int32_t> state, int tick) {
  RestoreWords(state);
  tickedThrough = tick;
  for (NetworkMirror* mirror : mirrors) mirror->LoadState(tick);
}

void Replica::AbsorbCorrection(Vec3 correction) {
  if (networkTransform) networkTransform->AbsorbCorrection(correction);
}

// Most values are a word or two, for which a call to compare them costs more than the comparison.
void Replica::RunChangeHandlers() {
  if (!hasRunSpawned || std::equal(announced.begin(), announced.end(), words.begin() + firstWatchedWord)) return;
  for (const Field& field : watchedFields) {
    const int32_t* now = words.data() + field.firstWord;
    int32_t* before = announced.data() + (field.firstWord - firstWatchedWord);
    int word = 0;
    while (word < field.wordCount && now[word] == before[word]) ++word;
    if (word == field.wordCount || !field.behaviour) continue;
    scratch.assign(before, before + field.wordCount);
    std::copy(now, now + field.wordCount, before);
    Guarded(field.behaviour, [&] { field.description->onChanged(*field.behaviour, scratch.data()); });
  }
}

void Replica::Draw() {
  for (NetworkMirror* mirror : mirrors) mirror->Draw();
}

void Replica::Render() {
  if (!IsUnconfirmed()) return RunRepeatedHook(renderers, &NetworkBehaviour::OnRender, &NetworkBehaviour::hasRender);
  for (NetworkBehaviour* behaviour : behaviours) {
    if (CanRun(behaviour)) RunHook(behaviour, &NetworkBehaviour::PredictedSpawnRender);
  }
}

bool Replica::Route(NetworkBehaviour& behaviour, const void* tag, Bytes arguments) {
  if (std::exchange(deliveredTag, nullptr) == tag) return true;
  const auto method = std::ranges::find_if(
      methods, [&](const Method& known) { return known.description->tag == tag && known.behaviour == &behaviour; });
  if (method == methods.end()) throw std::logic_error("A remote call is missing from Describe: list it with RPC");
  if (!isSpawned || runner->IsResimulation()) return false;

  const RpcRoute route = method->description->route;
  if (route == RpcRoute::OwnerToHost ? !HasInputAuthority() : !runner->IsServer()) {
    LogWarning("{}: this peer is not allowed to send {}", behaviour.DebugName(), method->description->name);
    return false;
  }
  if (route != RpcRoute::OwnerToHost || !runner->IsServer()) {
    GetSession().SendCall({identity.id, static_cast<int>(method - methods.begin()), std::move(arguments)});
  }
  callSender = runner->LocalPlayer();
  return runner->IsServer() && route != RpcRoute::HostToClients;
}

void Replica::Deliver(const RemoteCall& call, PlayerRef sender) {
  if (call.index >= std::ssize(methods) || !methods[call.index].behaviour) return;
  const Method& method = methods[call.index];
  const bool isForHost = method.description->route == RpcRoute::OwnerToHost;
  if (isForHost != runner->IsServer() || (isForHost && sender != identity.inputAuthority)) return;

  callSender = sender;
  deliveredTag = method.description->tag;
  Guarded(method.behaviour, [&] { method.description->call(*method.behaviour, call.arguments); });
  deliveredTag = nullptr;
}

void TickLists::Append(std::vector<Entry>& entries, Replica& replica, TickPhase phase) {
  if (replica.IsUnconfirmed()) {
    entries.push_back({nullptr, &replica, true});
    return;
  }
  for (NetworkBehaviour* behaviour : replica.tickers[static_cast<size_t>(phase)]) {
    if (behaviour && behaviour->hasTick) entries.push_back({behaviour, &replica, behaviour->IsActiveAndEnabled()});
  }
}

// Nothing else ticks in RunTick, so an object that is not simulated here has no place.
void TickLists::Enlist(Replica& replica) {
  if (!replica.isSimulated) return;
  for (size_t phase = 0; phase < kTickPhaseCount; ++phase) {
    appended.clear();
    Append(appended, replica, static_cast<TickPhase>(phase));
    for (const Entry& entry : appended) lists[phase].Add(entry);
  }
}

void TickLists::Delist(const Replica& replica) {
  for (HookList<Entry>& list : lists) {
    list.RemoveIf([&](const Entry& entry) { return entry.replica == &replica; });
    list.CloseGaps([](const Entry&, size_t) {});
  }
}

// Only between ticks, when a state from the host arrives.
void TickLists::Confirm(Replica& replica) {
  for (size_t phase = 0; phase < kTickPhaseCount; ++phase) {
    HookList<Entry>& list = lists[phase];
    size_t place = 0;
    while (place < list.Size() && list[place].replica != &replica) ++place;
    if (place == list.Size() || list[place].behaviour) continue;
    appended.clear();
    Append(appended, replica, static_cast<TickPhase>(phase));
    list.Replace(place, appended.begin(), appended.end(), [](const Entry&, size_t) {});
  }
}

void TickLists::OnRunningChanged(const NetworkBehaviour& behaviour, TickPhase phase, bool isRunning) {
  HookList<Entry>& list = lists[static_cast<size_t>(phase)];
  for (size_t place = 0; place < list.Size(); ++place) {
    if (list[place].behaviour == &behaviour) list[place].isRunning = isRunning;
  }
}

// A hook may spawn, which adds to the list; what it adds is not due until the next tick, which the walk sees to. A hook
// may also despawn, which leaves gaps. An entry is copied out before its hook runs, since an addition may move the
// list.
void TickLists::Run(TickPhase phase, int tick) {
  HookList<Entry>& list = lists[static_cast<size_t>(phase)];
  // The behaviours lie apart in memory, and a server that sleeps between ticks finds none of them in the cache: asking
  // for the next few while one runs hides most of the wait for them.
  constexpr size_t kAhead = 4;
  const size_t count = list.Size();
  for (size_t place = 0; place < std::min(kAhead, count); ++place) __builtin_prefetch(list[place].behaviour);
  // A gap is not running, so the walk need not test for gaps apart.
  constexpr bool kVisitsGaps = true;
  list.Walk<kVisitsGaps>([&](const Entry& entry, size_t place) {
    if (place + kAhead < count) __builtin_prefetch(list[place + kAhead].behaviour);
    if (!entry.isRunning) return;
    NetworkBehaviour* behaviour = entry.behaviour;
    Replica& replica = *entry.replica;
    // Only what is simulated here is listed.
    if (replica.isLeaving || replica.tickedThrough >= tick) return;
    if (!behaviour) return replica.RunPredictedUpdate(phase);
    Guarded(behaviour, [&] { behaviour->OnTick(); });
    if (!behaviour->hasTick) list.Remove(place);
  });
}

}  // namespace tovake
