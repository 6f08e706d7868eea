#pragma once

#include "app/screens/BaseViewController.h"

namespace vellumin {

class ServiceContainer;

// Stands at the root of the window until the input screen takes its place: the gradient header,
// the settings button and a short line of text.
class InputPlaceholderViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit InputPlaceholderViewController(ServiceContainer& container);

protected:
    void viewDidLoad() override;

private:
    ServiceContainer& m_container;
};

} // namespace vellumin
