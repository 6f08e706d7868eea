#pragma once

#include "app/core/File.h"
#include "app/engine/Presentation.h"

#include <memory>
#include <vector>

namespace vellumin {

class ServiceContainer;

enum class ConverValidatorType { versionLimit, sizeLimit, typeLimit, typeCombinationLimit, typeDistinctionLimit, prohibited };

class ConverValidatorProtocol {
public:
    virtual ~ConverValidatorProtocol() = default;
    virtual Presentation& presenterForValidator() = 0;
    virtual void validationDidPass(const std::shared_ptr<File>& file) = 0;
    virtual void validationDidFindUnconvertable(ConverValidatorType rule, const std::shared_ptr<File>& file) = 0;
};

// Checks a job against rules in the caller's order and stops at the first refusal.
class ConverValidator {
public:
    // The delegate is the owning screen and outlives the validator.
    ConverValidator(ServiceContainer& container, ConverValidatorProtocol& delegate);

    void validate(const std::shared_ptr<File>& file, const std::vector<ConverValidatorType>& rules);
    // One rule alone, refusing as validate() does; true when the job may go on. The delegate hears
    // nothing of a pass.
    bool check(const std::shared_ptr<File>& file, ConverValidatorType rule) { return passes(rule, file); }

    // "20GB" for 20000, "999MB" for 999.
    static QString sizeLimitText(qint64 megabytes);

private:
    // True when the rule lets the job go on.
    bool passes(ConverValidatorType rule, const std::shared_ptr<File>& file);

    ConverValidatorProtocol& m_delegate;
};

} // namespace vellumin
