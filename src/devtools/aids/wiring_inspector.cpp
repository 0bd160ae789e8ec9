/*
 * Walks the objects below a root and reports their wiring as text. Both searches gather components
 * depth first, build a list of lines whose first is a title, and hand it to Report, which logs it
 * and raises it as one string. The search for invokers reads registered field data through a
 * visitor, while the search for binders reads an attribute on the registered type.
 */
#include "devtools/aids/wiring_inspector.h"

#include "framework/core/base/event_binder.h"
#include "framework/core/base/value_providers.h"
#include "platform/data/describe.h"
#include "platform/text/strings.h"

namespace tovake {
namespace {

struct Wire {
  std::string target;
  std::string method;
};

struct WiredField {
  const char* name;
  bool isProvider;
  std::vector<Wire> wires;
};

// Goes by the dynamic type, so a component reached through a base reference still shows its own
// class.
std::string NameOf(const Object& object) {
  const auto* component = dynamic_cast<const Component*>(&object);
  return component ? fmt::format("{} ({})", component->GetName(), ClassName(typeid(object))) : object.DebugName();
}

struct WireCollector final : LinkVisitor {
  void Visit(UntypedRef&) override {}
  void Visit(Binding& binding) override {
    // A binding without a target is left out, so it doesn't count in the number shown beside the
    // field.
    if (binding.target) wires.push_back({NameOf(*binding.target), binding.memberName});
  }

  std::vector<Wire> wires;
};

bool IsProvider(TypeId type) {
  return type == kTypeId<ConditionsProvider> || type == kTypeId<FloatProvider> || type == kTypeId<IntProvider> ||
         type == kTypeId<ObjectProvider>;
}

// Every event list and value provider, wired or not, and any other field that holds wires in its records.
std::vector<WiredField> WiredFields(Component& component) {
  std::vector<WiredField> fields;
  const RegisteredType* type = component.FindType();
  if (!type) return fields;
  // The cast to void* yields the address of the whole object, which is what the fields of its
  // registered type are read from. The address of the Component base could differ.
  type->info().ForEachField(dynamic_cast<void*>(&component), [&](const FieldInfo& field, void* value) {
    WireCollector collector;
    if (field.ops->visit) field.ops->visit(value, collector);
    const bool isProvider = IsProvider(field.ops->type);
    // The first two tests keep unwired lists and providers in the report; the last one lets in
    // records that turned out to hold wires.
    if (isProvider || field.ops->isEventList || !collector.wires.empty())
      fields.push_back({field.name, isProvider, std::move(collector.wires)});
  });
  return fields;
}

// Goes by each object's own flag, since nothing in a template is active in a hierarchy.
void AddComponents(const Transform& object, bool includeInactive, std::vector<Component*>& components) {
  // Returns before the children, so an inactive object hides all that is below it, even children
  // whose own flag is on. An inactive root gives an empty list.
  if (!includeInactive && !object.GetGameObject().IsActiveSelf()) return;
  for (const auto& component : object.GetGameObject().Components()) components.push_back(component.get());
  for (const Transform* child : object.Children()) AddComponents(*child, includeInactive, components);
}

void AddLines(const WiredField& field, std::vector<std::string>& lines) {
  lines.push_back(fmt::format("\t<color=#FFEA8D>{}</color> ({})", field.name, field.wires.size()));
  for (size_t i = 0; i < field.wires.size(); ++i) {
    lines.push_back(
        fmt::format("\t\t{} | {} - <color=#8DFFF9>{}</color>", i, field.wires[i].target, field.wires[i].method));
  }
}

}  // namespace

void EventBinderSearcher::Describe(Type<EventBinderSearcher>& type) {
  type.Extends<Component>().FIELD(root).FIELD(includeInactive).FIELD(searchEventFields).FIELD(searchValueProviders);
  type.FIELD(searchSpecificMethod).FIELD(searchMethodName).FIELD(reportEvent);
  type.METHOD(LogInvokers).METHOD(LogBinders).METHOD(SetSearchMethodName);
}
REGISTER_TYPE(EventBinderSearcher);

void EventBinderSearcher::SetSearchMethodName(const std::string& name) {
  searchMethodName = name;
  searchSpecificMethod = !IsBlank(name);
}

std::vector<Component*> EventBinderSearcher::Components() const {
  std::vector<Component*> components;
  AddComponents(*root, includeInactive, components);
  return components;
}

void EventBinderSearcher::LogInvokers() {
  // Names are compared exactly below, so a stray space around the wanted name would prevent a
  // match.
  searchMethodName = std::string(Trim(searchMethodName));
  // Holds the place of the title, whose count is known only after the walk.
  std::vector<std::string> lines(1);
  std::vector<std::string> matches;
  int invokers = 0;
  for (Component* component : Components()) {
    const std::vector<WiredField> fields = WiredFields(*component);
    if (fields.empty()) continue;
    // Counted before the two search switches are applied, so a component is named and counted even
    // when its fields are then passed over.
    ++invokers;
    lines.push_back(fmt::format("<color=#FFC0C0>{}</color>", NameOf(*component)));
    for (const WiredField& field : fields) {
      if (!(field.isProvider ? searchValueProviders : searchEventFields)) continue;
      AddLines(field, lines);
      for (const auto& [target, method] : field.wires) {
        // Reached only for fields that the switches let through, so the specific search is
        // narrowed by them too.
        if (method == searchMethodName)
          matches.push_back(fmt::format("Object: {} | {} - {}", NameOf(*component), target, method));
      }
    }
  }
  lines[0] =
      fmt::format("There is {} event invokers object found on <color=#FFC0C0>{}</color>", invokers, root->GetName());
  Report(lines);

  if (!searchSpecificMethod) return;
  // The title is formatted before it is inserted, so the size counts matches alone. This second
  // report raises reportEvent again, with a text of its own.
  matches.insert(matches.begin(),
                 fmt::format("Specific search on {}: {} targets found.", searchMethodName, matches.size()));
  Report(matches);
}

void EventBinderSearcher::LogBinders() {
  std::vector<std::string> lines(1);
  for (const Component* component : Components()) {
    if (!component->FindType()) continue;
    const auto binders = component->FindType()->info().Traits<EventBinderAttribute>();
    if (binders.empty()) continue;
    // The title takes up one line, so the first binder sees a size of 1 and gets index 0. With
    // several attributes on a type, the last one is shown.
    lines.push_back(
        fmt::format("Index: {} | {} - {}", lines.size() - 1, NameOf(*component), binders.back()->methodName));
  }
  lines[0] = fmt::format("There is {} event binders on {}", lines.size() - 1, root->GetName());
  Report(lines);
}

void EventBinderSearcher::Report(const std::vector<std::string>& lines) const {
  for (const std::string& line : lines) LogInfo("{}", line);
  // The log lines keep their tabs; the joined text for listeners has six spaces for each.
  reportEvent.Raise(ReplaceAll(Join(lines, "\n"), "\t", "      "));
}

}  // namespace tovake
