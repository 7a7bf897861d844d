#include "platformgui/Form.h"

#include "platform/Forms.h"
#include "platformgui/Modal.h"

namespace pf
{

Form::Form(const QString& formName, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_formName(formName)
{
    setObjectName(formName);
    Forms::add(this, formName);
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
