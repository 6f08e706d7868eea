/*
 * Shows a title and a back button over a gradient that fills the screen, and holds a job for
 * others to read back. setJob only stores the file and the state, replacing earlier ones;
 * viewDidLoad draws nothing from them, so the two may run in either order.
 */
#include "app/screens/placeholder/PlaceholderViewController.h"

#include "app/screens/components/GradientView.h"

#include <QVBoxLayout>

namespace vellumin {

PlaceholderViewController::PlaceholderViewController(QString screenName, QString title, QString backIdentifier)
    : m_title(std::move(title))
    , m_back(std::move(backIdentifier))
{
    setObjectName(screenName);
}

void PlaceholderViewController::setJob(std::shared_ptr<File> file, std::optional<ConvertingState> state)
{
    m_file = std::move(file);
    m_state = state;
}

void PlaceholderViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem().setTitle(m_title);
    addBackButton(m_back);
    auto layout = std::make_unique<QVBoxLayout>(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(std::make_unique<GradientView>(this).release());
    layout.release();
}

} // namespace vellumin
