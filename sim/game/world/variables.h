#pragma once

#include "platform/kit/assets/asset.h"
#include "sim/state/entities.h"

#include <boost/describe.hpp>

/// Named global slots of the frame whose name is an asset: any code that knows the template can create, read,
/// write and delete the variable.
namespace sim {

class VariableTemplate : public kit::Asset {
public:
    using kit::Asset::Asset;
    /// Creates the variable; logs "Variable already exists: " + GUID when it does.
    virtual void Create() = 0;
    /// Clears its name at once and queues its destruction; logs an error when it does not exist.
    virtual void Delete() = 0;
};

BOOST_DESCRIBE_STRUCT(VariableTemplate, (), ())

class ObjectVariableTemplate final : public VariableTemplate {
public:
    using VariableTemplate::VariableTemplate;
    void Create() override;
    void Delete() override;
    /// The first live variable named by this very asset, or null.
    [[nodiscard]] ObjectVariable* LookupInternal() const;
};

BOOST_DESCRIBE_STRUCT(ObjectVariableTemplate, (VariableTemplate), ())

class MindVariableTemplate final : public VariableTemplate {
public:
    using VariableTemplate::VariableTemplate;
    void Create() override;
    void Delete() override;
    /// The value; the empty reference with the error "Variable does not exist: " + GUID when missing.
    [[nodiscard]] EntityRefMind Get() const;
    /// Stores the value; the same error and nothing stored when missing.
    void Set(EntityRefMind value);
    [[nodiscard]] MindVariable* LookupInternal() const;
};

BOOST_DESCRIBE_STRUCT(MindVariableTemplate, (VariableTemplate), ())

} // namespace sim
