#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace vellumin {

// The outcome of an asynchronous call: failure with an optional text for the user, or success with
// the call's value.
template <class Value>
class OperationResult {
public:
    static OperationResult success(Value value) { return OperationResult(std::move(value)); }
    static OperationResult failure(std::optional<QString> error) { return OperationResult(Failure{std::move(error)}); }

    bool isSuccess() const { return std::holds_alternative<Value>(m_state); }
    const Value& value() const { return std::get<Value>(m_state); }
    std::optional<QString> error() const
    {
        return isSuccess() ? std::nullopt : std::get<Failure>(m_state).error;
    }

private:
    struct Failure {
        std::optional<QString> error;
    };
    explicit OperationResult(Value value) : m_state(std::move(value)) {}
    explicit OperationResult(Failure failure) : m_state(std::move(failure)) {}

    std::variant<Value, Failure> m_state;
};

} // namespace vellumin
