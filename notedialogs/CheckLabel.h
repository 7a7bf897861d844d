#pragma once
// Option check boxes of the dialogs: a bare box, a separate label carrying the
// text (a click on it focuses and toggles the box) and a dotted dark-grey focus
// shape over the label that shows while the box has the focus.
#include "core/vbtypes.h"

#include <functional>
#include <qnamespace.h>

class QCheckBox;
class QFrame;
class QLabel;
class QWidget;

namespace CheckLabel
{

// Values as the dialogs use them: 0 cleared, 1 ticked, 2 greyed.
int value(const QCheckBox* box);
// Raises the box's click handler (stateChanged) when the value changes.
void setValue(QCheckBox* box, int value);
// Toggles 0 to 1 and 1 to 0; a greyed box stays greyed.
void toggle(QCheckBox* box);
// A label's click: the box takes the focus and toggles.
void focusAndToggle(QCheckBox* box, Qt::FocusReason reason = Qt::OtherFocusReason);

// A box's click for the option it shows: ticked stores True, cleared False, a
// greyed box leaves the option alone.
void storeValue(const QCheckBox* box, VBBool& option);
// As storeValue, but only a change is stored: a cleared box leaves an option
// that is not exactly True as it is.
void storeChange(const QCheckBox* box, VBBool& option);

// A bare box without text.
QCheckBox* makeBox(QWidget* parent, const char* name);
// A hidden dotted rectangle in 0x404040 without fill that lets clicks through.
QFrame* makeFocusShape(QWidget* parent, const char* name);
// Ties label and shape to the box: clicking the label runs `onLabelClick`
// (usually: focus the box and toggle it); the shape shows while the box has the
// focus and stays in front of the label.
void bind(QCheckBox* box, QLabel* label, QFrame* shape, std::function<void()> onLabelClick);

// An available option's label in the button-text colour, an unavailable one in
// the grey-text colour.
void setAvailable(QLabel* label, bool available);

} // namespace CheckLabel
