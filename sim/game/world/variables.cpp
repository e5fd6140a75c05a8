/*
 * Implements named variables as frame entities that carry the id of their template asset. Create,
 * Delete, Get and Set all go through Lookup, a linear scan of the live entities of one variable
 * type, so nothing about a variable is stored in the template. Failures such as a duplicate, a
 * full table or a missing variable are logged and do not throw.
 */
#include "sim/game/world/variables.h"

#include "platform/kit/log.h"
#include "sim/game/world/match_frame.h"
#include "sim/state/frame.h"

namespace sim {

namespace {

// An id of 0 marks a variable without a name and never matches, which hides one that Delete has
// cleared but that still exists. Throws when no frame is current, as CurrentFrame does.
template <class K>
K* Lookup(const VariableTemplate* name) {
    auto variables = CurrentFrame().GetAll<K>();
    while (variables.Next())
        if (variables.Current->Fields._template._id != 0 && variables.Current->Fields._template._id == name->Id())
            return variables.Current;
    return nullptr;
}

template <class K>
void CreateVariable(VariableTemplate* name) {
    if (Lookup<K>(name) != nullptr) {
        kit::Log::Error("Variable already exists: " + name->Guid());
        return;
    }
    K* variable = CurrentFrame().template Create<K>();
    if (variable == nullptr) {
        kit::Log::Error("No room for variable " + name->Guid());
        return;
    }
    variable->Fields._template = AssetRef<VariableTemplate>(name);
}

template <class K>
void DeleteVariable(VariableTemplate* name, const char* missing) {
    K* variable = Lookup<K>(name);
    if (variable == nullptr) {
        kit::Log::Error(missing + name->Guid());
        return;
    }
    // The name is cleared before the destruction is queued, so a Create later in the same tick no
    // longer finds the old variable and does not fail as a duplicate.
    variable->Fields._template = {};
    CurrentFrame().DestroyEntity(&variable->_entity);
}

} // namespace

void ObjectVariableTemplate::Create() {
    CreateVariable<ObjectVariable>(this);
}

void ObjectVariableTemplate::Delete() {
    DeleteVariable<ObjectVariable>(this, "Deleted variable does not exist: ");
}

ObjectVariable* ObjectVariableTemplate::LookupInternal() const {
    return Lookup<ObjectVariable>(this);
}

void MindVariableTemplate::Create() {
    CreateVariable<MindVariable>(this);
}

void MindVariableTemplate::Delete() {
    DeleteVariable<MindVariable>(this, "Variable does not exist: ");
}

EntityRefMind MindVariableTemplate::Get() const {
    if (MindVariable* variable = LookupInternal()) return variable->Fields.value;
    kit::Log::Error("Variable does not exist: " + Guid());
    // An empty reference may also be a stored value; LookupInternal tells the two cases apart.
    return {};
}

void MindVariableTemplate::Set(EntityRefMind value) {
    if (MindVariable* variable = LookupInternal()) {
        variable->Fields.value = value;
        return;
    }
    kit::Log::Error("Variable does not exist: " + Guid());
}

MindVariable* MindVariableTemplate::LookupInternal() const {
    return Lookup<MindVariable>(this);
}

} // namespace sim
