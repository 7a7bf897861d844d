/*
 * Keeps a window in the list of loaded forms from join() until it is unloaded or destroyed, and
 * lets a modal window's owner take the focus before it hides.
 */
#include "platformgui/Form.h"

#include "platform/Forms.h"
#include "platformgui/Modal.h"
#include "platformgui/X11.h"

namespace pf
{

Form::Form(const QString& formName, QWidget* parent, Qt::WindowFlags flags, Listing listing)
    : QWidget(parent, flags), m_formName(formName)
{
    setObjectName(formName);
    // A tool window has no taskbar button, which not every window manager
    // knows by itself.
    if (windowType() == Qt::Tool)
        X11::keepOffTaskbar(this);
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
    // Set before hide() and Form_Unload(), so a nested Unload() returns at once and join() cannot
    // list the window again.
    m_unloading = true;
    hide();
    Form_Unload();
    Forms::remove(this);
    deleteLater();
}

} // namespace pf
