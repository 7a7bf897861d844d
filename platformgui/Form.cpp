#include "platformgui/Form.h"

#include "platform/Forms.h"
#include "platformgui/Modal.h"

namespace pf
{

Form::Form(const QString& formName, QWidget* parent, Qt::WindowFlags flags, Listing listing)
    : QWidget(parent, flags), m_formName(formName)
{
    setObjectName(formName);
    if (listing == Listing::Now)
        join();
}

void Form::join()
{
    if (!m_unloading && !Forms::isLoaded(this))
        Forms::add(this, m_formName);
}

Form::~Form()
{
    Forms::remove(this);
}

void Form::setVisible(bool visible)
{
    if (!visible)
        Modal::handBack(this);
    QWidget::setVisible(visible);
}

void Form::Unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    hide();
    Form_Unload();
    Forms::remove(this);
    deleteLater();
}

} // namespace pf
