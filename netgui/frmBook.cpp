/*
 * Edits a book of aliases, each with its own text of address lines, and writes it back once the
 * user accepts. AliasTexts runs parallel to the tree's top-level items, index for index, while a
 * single text box serves them all: m_shown tells whose text it holds, and that text can be newer
 * than the stored one. A caller runs Initialize, shows the window and calls GetBookResult before
 * unloading it, because saving happens there and not in the buttons. Names typed in the tree pass
 * through the delegate and a delayed check before a node takes them.
 */
#include "netgui/frmBook.h"

#include "core/modGlobals.h"
#include "core/modText.h"
#include "core/modTextFile.h"
#include "mainwindow/modDialogs.h"
#include "network/modFileIOBooks.h"
#include "notewindow/modForms.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

namespace
{
// Design geometry in twips (left, top, width, height); the list's controls
// stand inside fraList.
using Place = modForms::DesignPlace;
constexpr double kClientWidth = 5328, kClientHeight = 3840;
// The window frame the layout distances were measured with.
constexpr double kFrameWidth = 82, kFrameHeight = 325;
constexpr Place kFraList{120, 120, 5075, 3060};
constexpr Place kLblAlias{180, 240, 1572, 252};
constexpr Place kTreAddress{180, 480, 1800, 1860};
constexpr Place kLblAddress{2160, 240, 1692, 252};
constexpr Place kTxtAddress{2160, 480, 2770, 2410};
constexpr Place kCmdAdd{280, 2520, 750, 372};
constexpr Place kCmdDelete{1140, 2520, 750, 372};
constexpr Place kCmdSelect{120, 3360, 1215, 375};
constexpr Place kCmdOK{2560, 3360, 1215, 375};
constexpr Place kCmdCancel{3950, 3360, 1215, 375};
constexpr double kGripLeft = 5180, kGripTop = 3690, kGripSize = 180;

// Layout distances from the window's outer right and bottom edges.
constexpr double kOKRight = 2850, kCancelRight = 1460, kButtonsBottom = 805;
// Add, Delete, the tree and the text box lie inside fraList, yet their distances are taken from
// the window's outer edges. They therefore include the place of fraList, and moving it means
// changing them too.
constexpr double kAddBottom = 1654, kTreeShrink = 2305, kBoxShrinkW = 2640, kBoxShrinkH = 1755;
constexpr double kFraShrinkW = 335, kFraShrinkH = 1105;

void design(QWidget* w, const Place& p)
{
    modForms::SetDesign(w, p);
}

// Geometry in real twips of the control's parent.
QRectF twipsRect(const QWidget* w)
{
    const QRect r = w->geometry();
    return {pf::Twips::fromPx(r.x()), pf::Twips::fromPx(r.y()), pf::Twips::fromPx(r.width()),
            pf::Twips::fromPx(r.height())};
}

// A width or height below zero is raised to 0, but left and top are used as they come, so a
// control can end up outside its parent.
void place(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(pf::Twips::toPx(left), pf::Twips::toPx(top), qMax(0, pf::Twips::toPx(width)),
                   qMax(0, pf::Twips::toPx(height)));
}

// Blanks, tabs and line ends: a box holding only these has no entry.
QString trimEntryText(const QString& s)
{
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    // For a text of blanks only, the first loop runs b up to e, the second does not start and the
    // result is empty. Blanks between words stay: "\r\n a b \r\n" gives "a b".
    qsizetype b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// Builds one line of the text box from a book row. With withPort set, address "a", name "b" and
// port 2000 give "a@2000 (b)" and a line end; ports 0 and 1420 are left out, as is an empty name.
QString entryLine(const QString& address, const QString& name, qint32 port, bool withPort)
{
    QString line = address;
    if (withPort && port != 0 && port != 1420)
        line += u'@' + QString::number(port);
    if (!name.isEmpty())
        line += QStringLiteral(" (") + name + u')';
    return line + QStringLiteral("\r\n");
}

} // namespace

// Label edits of the alias tree end in treAddress_AfterLabelEdit, which may
// refuse the new name.
class AliasDelegate : public QStyledItemDelegate
{
public:
    // The form is also the QObject parent, so the delegate is deleted with it and m_form stays
    // valid as long as the delegate is in use.
    explicit AliasDelegate(frmBook* form) : QStyledItemDelegate(form), m_form(form) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // The form's count goes up here and down in destroyEditor, so the two overrides must stay
        // paired.
        ++m_form->m_openEditors;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        --m_form->m_openEditors;
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    // Replaces the default, which would write the typed text straight into the node. Nothing is
    // stored here; the text goes to the form's check, which sets it only if it passes. A commit
    // that arrives while an earlier name is still being checked is dropped.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        QTreeWidgetItem* node = m_form->treAddress->topLevelItem(index.row());
        if (!line || !node || m_form->m_validating)
            return;
        // The check may show a message box; the editor that is committing must
        // be closed and gone before a message loop runs.
        const QString text = line->text();
        // By the time the timer fires the form or the node may be gone. QPointer covers the form,
        // and hasNode looks for the node's address in the tree before it is used.
        QPointer<frmBook> form(m_form);
        QTimer::singleShot(0, m_form, [form, node, text] {
            if (form && form->hasNode(node))
                form->treAddress_AfterLabelEdit(node, text);
        });
    }

private:
    frmBook* m_form;
};

// Creates the controls, connects them and then runs Form_Load, which needs all of them to exist.
// Qt takes the Tab order from the order of creation, so the text box, made last, comes after the
// buttons.
frmBook::frmBook()
    : pf::Form(QStringLiteral("frmBook"), nullptr,
               Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Book"));
    modDialogs::useDesignFont(this);

    fraList = new QGroupBox(this);
    fraList->setObjectName(QStringLiteral("fraList"));
    lblAlias = new QLabel(QStringLiteral("Alias(es):"), fraList);
    lblAlias->setObjectName(QStringLiteral("lblAlias"));
    treAddress = new QTreeWidget(fraList);
    treAddress->setObjectName(QStringLiteral("treAddress"));
    treAddress->setHeaderHidden(true);
    treAddress->setColumnCount(1);
    treAddress->setRootIsDecorated(false);
    treAddress->setSelectionMode(QAbstractItemView::SingleSelection);
    treAddress->setEditTriggers(QAbstractItemView::SelectedClicked |
                                QAbstractItemView::EditKeyPressed);
    // A view does not own its delegate; the form given as parent deletes it.
    treAddress->setItemDelegate(new AliasDelegate(this));
    lblAddress = new QLabel(QStringLiteral("Address(es):"), fraList);
    lblAddress->setObjectName(QStringLiteral("lblAddress"));
    cmdAdd = new QPushButton(QStringLiteral("Add"), fraList);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdDelete = new QPushButton(QStringLiteral("Delete"), fraList);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdSelect = new QPushButton(QStringLiteral("Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    imgResize = new QLabel(this);
    imgResize->setObjectName(QStringLiteral("imgResize"));
    imgResize->setPixmap(QPixmap(gImagesPath + QStringLiteral("/grip.png")));
    imgResize->setCursor(Qt::SizeFDiagCursor);
    imgResize->installEventFilter(this);

    for (QLabel* l : {lblAlias, lblAddress})
        l->setTextFormat(Qt::PlainText);
    txtAddress = new QPlainTextEdit(fraList);
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    txtAddress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAddress->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Mouse events of a scroll area go to its viewport, so a filter on txtAddress itself would
    // miss the clicks.
    txtAddress->viewport()->installEventFilter(this);
    m_nodeIcon.addPixmap(QPixmap(gImagesPath + QStringLiteral("/bookalias.png")), QIcon::Normal);
    m_nodeIcon.addPixmap(QPixmap(gImagesPath + QStringLiteral("/bookaliasselected.png")),
                         QIcon::Selected);

    design(this, {0, 0, kClientWidth, kClientHeight});
    design(fraList, kFraList);
    design(lblAlias, kLblAlias);
    design(treAddress, kTreAddress);
    design(lblAddress, kLblAddress);
    design(txtAddress, kTxtAddress);
    design(cmdAdd, kCmdAdd);
    design(cmdDelete, kCmdDelete);
    design(cmdSelect, kCmdSelect);
    design(cmdOK, kCmdOK);
    design(cmdCancel, kCmdCancel);
    design(imgResize, {kGripLeft, kGripTop, kGripSize, kGripSize});

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Follows keyboard moves as well as clicks. The current item can be null, for instance in an
    // empty tree, and then there is no text to show.
    connect(treAddress, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current)
            treAddress_NodeClick();
    });
    Form_Load();
}

// The node has no parent yet; the caller must add it to the tree, which then owns it. Tree items
// are not editable by default, so without the added flag the label could not be edited.
QTreeWidgetItem* frmBook::newNode(const QString& alias)
{
    auto* node = new QTreeWidgetItem(QStringList{alias});
    node->setIcon(0, m_nodeIcon);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    return node;
}

// Resets the state and brings the layout to its starting size. The minimum outer size is 5328 + 82
// = 5410 by 3840 + 325 = 4165 twips; at scale 1 the grip offsets are 148 and 150.
void frmBook::Form_Load()
{
    const double s = gScaleFactor;
    AliasCount = 0;
    NodeSerial = 0;
    MinWidth = kClientWidth + kFrameWidth;
    MinHeight = kClientHeight + kFrameHeight;
    // The grip keeps its designed distance from the client area's corner.
    GripOffsetX = (kClientWidth - kGripLeft) * s;
    GripOffsetY = (kClientHeight - kGripTop) * s;
    modForms::ScaleForm(this);
    AliasSelected = false;
    SelectedAlias.clear();
    SelectedText.clear();
    OKPressed = false;
    IsAddressBook = true;
    txtAddress->setReadOnly(true); // nothing to type into before an alias exists
    // The minimum is an outer size, so the frame is taken off to get the client size for resize.
    // At scale 1 that is 5328 by 4165 + 50 - 325 = 3890 twips.
    resize(pf::Twips::toPx(MinWidth - kFrameWidth * s),
           pf::Twips::toPx(MinHeight + 50 - kFrameHeight * s));
    // Qt holds back the resize event of a hidden window until it is shown, so the controls are
    // arranged here as well.
    ArrangeControls(pf::Twips::fromPx(height()) + kFrameHeight * s,
                    pf::Twips::fromPx(width()) + kFrameWidth * s);
}

// Loads the book chosen by isAddressBook, which also decides where GetBookResult writes. It
// appends to the tree and to AliasTexts without clearing them, so it is meant to run once on a
// freshly loaded form.
void frmBook::Initialize(bool isAddressBook)
{
    IsAddressBook = isAddressBook;
    QList<QPair<QString, QString>> aliases; // alias, entry text
    // Joins neighbouring rows of one alias into one text. Rows a, a, b give two entries, the first
    // with two lines; rows a, b, a give three, because only the last entry is compared.
    auto addLine = [&aliases](const QString& alias, const QString& line) {
        if (aliases.isEmpty() || aliases.last().first != alias)
            aliases.append({alias, QString()});
        aliases.last().second += line;
    };
    if (isAddressBook) {
        for (const modEmail::AddressBookRow& r : modFileIO::ReadAddressBook())
            addLine(r.alias, entryLine(r.address, r.name, 0, false));
    } else {
        for (const modSend::SendBookRow& r : modFileIO::ReadSendBook())
            addLine(r.alias, entryLine(r.host, r.name, r.port, true));
    }
    // As AddAliasNode for each, without showing every alias on the way.
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(aliases.size());
    for (const auto& a : aliases) {
        NodeSerial += 1;
        QString shown = modText::trimBlanks(a.second);
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        AliasTexts.append(shown);
        nodes.append(newNode(a.first));
    }
    AliasCount += int(nodes.size());
    {
        // Keeps the tree from reporting a current item while the nodes go in; the selection is
        // made once, below.
        const QSignalBlocker quiet(treAddress);
        treAddress->addTopLevelItems(nodes);
    }
    if (treAddress->topLevelItemCount() > 0) {
        txtAddress->setReadOnly(false);
        // The signal from this call normally shows the text already. The explicit call after it
        // covers the case where the item was current before and no signal comes; otherwise it
        // returns at once.
        treAddress->setCurrentItem(treAddress->topLevelItem(0));
        ShowAddressBox(0);
    }
}

// The text is appended before the node becomes current, because the signal from setCurrentItem
// leads to ShowAddressBox, which ignores an index beyond the end of AliasTexts.
void frmBook::AddAliasNode(const QString& alias, const QString& text)
{
    NodeSerial += 1;
    // The box shows lines; the books keep them ended by CR LF.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    AliasTexts.append(shown);
    AliasCount += 1;
    txtAddress->setReadOnly(false);
    QTreeWidgetItem* node = newNode(alias);
    {
        const QSignalBlocker quiet(treAddress);
        treAddress->addTopLevelItem(node);
    }
    treAddress->setCurrentItem(node);
    ShowAddressBox(AliasCount - 1);
}

// NodeSerial counts every node made and does not go down on deletion. After three loaded aliases
// Add makes "New4"; if that one is deleted, the next is "New5".
void frmBook::cmdAdd_Click()
{
    AddAliasNode(QStringLiteral("New") + QString::number(NodeSerial + 1), QString());
    // In a window that is not visible the node is added without opening an editor.
    if (isVisible()) {
        treAddress->setFocus();
        editLabel(treAddress->currentItem());
    }
}

void frmBook::editLabel(QTreeWidgetItem* node)
{
    if (node && treAddress->indexOfTopLevelItem(node) >= 0)
        treAddress->editItem(node, 0);
}

void frmBook::editLabelLater(QTreeWidgetItem* node)
{
    // The refused editor is still closing; open the next one after it.
    QPointer<frmBook> self(this);
    QTimer::singleShot(0, this, [self, node] {
        if (self && self->hasNode(node)) {
            self->treAddress->setCurrentItem(node);
            self->editLabel(node);
        }
    });
}

bool frmBook::hasNode(const QTreeWidgetItem* node) const
{
    // Compares pointers only: the node may have been deleted meanwhile.
    for (int i = 0; i < treAddress->topLevelItemCount(); ++i)
        if (treAddress->topLevelItem(i) == node)
            return true;
    return false;
}

// Gives the node its new name if the check passes and returns whether it did. While the check
// runs, m_validating stops the delegate from passing on another commit, since a message box in the
// check handles events.
bool frmBook::treAddress_AfterLabelEdit(QTreeWidgetItem* node, const QString& newString)
{
    if (!hasNode(node))
        return false;
    QString name = newString;
    m_validating = true;
    const bool ok = ValidateAliasName(node, name);
    m_validating = false;
    // Every refusal in the check returns false, so on this path no message box has run and the
    // node is still the one tested above.
    if (ok)
        node->setText(0, name);
    return ok;
}

// Trims name in place and tests it; on a refusal it shows why and reopens the editor on the same
// node. The order matters: the empty test needs the trimmed name, and blanks around a name are
// forgiven while one inside is refused.
bool frmBook::ValidateAliasName(QTreeWidgetItem* node, QString& name)
{
    name = modText::trimBlanks(name);
    const int index = treAddress->indexOfTopLevelItem(node);
    if (name.isEmpty()) {
        // Only this refusal changes the label, by its position: the third node becomes "New3". The
        // other refusals leave the old name in place.
        node->setText(0, QStringLiteral("New") + QString::number(index + 1));
        pf::MsgBox::show(QStringLiteral("An alias name must not be all spaces"),
                         pf::MsgBox::Critical, QStringLiteral("Error"));
        editLabelLater(node);
        return false;
    }
    const QString unstorable = modTextFile::unstorable(name);
    if (!unstorable.isEmpty()) {
        pf::MsgBox::show(QStringLiteral("An alias name must not contain \"") + unstorable +
                             QStringLiteral("\"\nThe book can only keep Western European "
                                            "letters and signs. "),
                         pf::MsgBox::Critical, QStringLiteral("Error"));
        editLabelLater(node);
        return false;
    }
    // The book file ends an alias at its first blank.
    if (name.contains(u' ')) {
        pf::MsgBox::show(QStringLiteral("An alias name must not contain spaces"),
                         pf::MsgBox::Critical, QStringLiteral("Error"));
        editLabelLater(node);
        return false;
    }
    // Names are compared without regard to case, so "Home" and "home" clash. The node itself is
    // skipped, which lets a name change only its case.
    const QString lower = name.toLower();
    for (int i = 0; i < treAddress->topLevelItemCount(); ++i) {
        if (i != index && treAddress->topLevelItem(i)->text(0).toLower() == lower) {
            pf::MsgBox::show(QStringLiteral("There is already another alias with that name. ") +
                                 u'\n' + QStringLiteral("Please choose a different name. "),
                             pf::MsgBox::Critical, QStringLiteral("Error"));
            editLabelLater(node);
            return false;
        }
    }
    return true;
}

void frmBook::treAddress_NodeClick()
{
    ShowAddressBox(treAddress->indexOfTopLevelItem(treAddress->currentItem()));
}

// Switches the text box to another alias. Going from 0 to 2 first stores the box in AliasTexts[0],
// then loads AliasTexts[2]; in the other order the typed text would be lost.
void frmBook::ShowAddressBox(int index)
{
    // For the alias already shown the box holds the newer text, and reloading the stored one would
    // undo what was typed.
    if (index < 0 || index >= AliasTexts.size() || index == m_shown)
        return;
    // what was typed for the alias shown so far waits with the others
    if (m_shown >= 0 && m_shown < AliasTexts.size())
        AliasTexts[m_shown] = txtAddress->toPlainText();
    m_shown = index;
    txtAddress->setPlainText(AliasTexts[index]);
}

// Read texts through this and not from AliasTexts directly, since the entry at m_shown may be out
// of date. An index out of range gives an empty string.
QString frmBook::entryText(int index) const
{
    if (index == m_shown)
        return txtAddress->toPlainText();
    return AliasTexts.value(index);
}

// With no alias the box is read-only, so a click explains why and moves the focus to Add. The
// argument is not used.
void frmBook::txtAddress_Click(int)
{
    if (AliasCount != 0)
        return;
    pf::MsgBox::show(QStringLiteral("Please add an alias name before proceeding."),
                     pf::MsgBox::Critical, QStringLiteral("Error"));
    cmdAdd->setFocus();
}

void frmBook::cmdDelete_Click()
{
    QTreeWidgetItem* node = treAddress->currentItem();
    if (treAddress->topLevelItemCount() == 0 || !node)
        return;
    const int answer =
        pf::MsgBox::show(QStringLiteral("Delete alias '") + node->text(0) + QStringLiteral("' ?"),
                         pf::MsgBox::OKCancel, QStringLiteral("Note Deletion"));
    // The box ran a message loop: the node may have gone meanwhile.
    if (answer == pf::MsgBox::OK && treAddress->currentItem() == node)
        DeleteSelectedAlias();
}

void frmBook::DeleteSelectedAlias()
{
    // The index is -1 when there is no current item, and nothing is deleted then.
    QTreeWidgetItem* node = treAddress->currentItem();
    const int index = treAddress->indexOfTopLevelItem(node);
    if (index < 0)
        return;
    RemoveAddressBox(index);
    {
        // RemoveAddressBox has already shortened AliasTexts. A change of the current item reported
        // while the node is being taken out would look up a text by an index that no longer
        // matches.
        const QSignalBlocker quiet(treAddress);
        delete treAddress->takeTopLevelItem(index);
    }
    if (treAddress->topLevelItemCount() > 0) {
        treAddress->setCurrentItem(treAddress->topLevelItem(0));
        // Needed even after setCurrentItem: with signals blocked the tree may already have moved
        // to item 0, and then no change is reported.
        ShowAddressBox(0);
    }
}

void frmBook::RemoveAddressBox(int index)
{
    // The entries of the aliases after it move down with their nodes.
    if (index >= 0 && index < AliasTexts.size())
        AliasTexts.removeAt(index);
    // With m_shown at 2, deleting 2 sets it to -1, so the next ShowAddressBox does not store the
    // deleted text under another alias. Deleting 0 makes it 1, as the shown text has moved down
    // one place.
    if (m_shown == index)
        m_shown = -1; // the box's text goes with its alias
    else if (m_shown > index)
        --m_shown;
    if (AliasTexts.isEmpty()) {
        m_shown = -1;
        txtAddress->clear();
        txtAddress->setReadOnly(true);
    }
    AliasCount -= 1;
}

// Gives the text with the line ends the book uses. The line ends in the box and in AliasTexts were
// reduced to a bare LF when loaded, so the replacement does not double a CR.
QString frmBook::boxText(int index) const
{
    QString text = entryText(index);
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

// Accepts the book and picks the current alias as well. OKPressed is set too, so GetBookResult
// saves the edits made to all aliases, not just the chosen one.
void frmBook::cmdSelect_Click()
{
    QTreeWidgetItem* node = treAddress->currentItem();
    const int index = treAddress->indexOfTopLevelItem(node);
    if (treAddress->topLevelItemCount() == 0 || index < 0)
        return;
    if (trimEntryText(boxText(index)).isEmpty()) {
        pf::MsgBox::show(QStringLiteral("You have no associated address with this alias."),
                         pf::MsgBox::Critical, QStringLiteral("Error"));
        return;
    }
    // Runs before any result field is set, so a refusal leaves the window open with nothing
    // chosen.
    if (!bookStorable())
        return;
    SelectedAlias = node->text(0);
    SelectedText = boxText(index);
    OKPressed = true;
    AliasSelected = true;
    hide();
}

bool frmBook::bookStorable()
{
    // Checked before the window goes: the file would keep "?" for such a
    // character, and an alias or address holding it would never match again.
    for (int i = 0; i < treAddress->topLevelItemCount() && i < AliasTexts.size(); ++i) {
        // The index serves both the tree and AliasTexts, so the loop stops at the shorter of the
        // two.
        const QString alias = treAddress->topLevelItem(i)->text(0);
        const QString entries = boxText(i);
        if (trimEntryText(entries).isEmpty())
            continue; // not written
        const QString c = modTextFile::unstorable(alias + entries);
        if (c.isEmpty())
            continue;
        // Brings the faulty alias into view before the message. The loop ends at the first one
        // found; another is reported on the next attempt.
        treAddress->setCurrentItem(treAddress->topLevelItem(i));
        ShowAddressBox(i);
        pf::MsgBox::show(QStringLiteral("The alias '") + alias +
                             QStringLiteral("' holds a character that cannot be saved: \"") + c +
                             QStringLiteral("\"\nPlease use only Western European letters and "
                                            "signs. "),
                         pf::MsgBox::Critical, QStringLiteral("Error"));
        txtAddress->setFocus();
        return false;
    }
    return true;
}

void frmBook::cmdOK_Click()
{
    if (!bookStorable())
        return;
    // Marks the book for saving without choosing an alias: AliasSelected stays false, so the
    // caller gets no recipient.
    OKPressed = true;
    hide();
}

void frmBook::cmdCancel_Click()
{
    // OKPressed is still false from Form_Load, so GetBookResult writes nothing.
    hide();
}

void frmBook::closeEvent(QCloseEvent* event)
{
    // The close box discards everything, as Cancel does; the caller unloads.
    OKPressed = false;
    AliasSelected = false;
    SelectedAlias.clear();
    SelectedText.clear();
    cmdCancel_Click();
    event->accept();
}

// Hands out the choice and, if the window was accepted, writes the book. The three outputs are set
// before anything can fail, so a failed save still returns the picked alias. The form must still
// be loaded, since the texts are read from its controls.
bool frmBook::GetBookResult(QString& alias, QString& text, bool& selected)
{
    alias = SelectedAlias;
    text = SelectedText;
    selected = AliasSelected;
    // Cancelling is not a failure: there is nothing to write and the result is true.
    if (!OKPressed)
        return true;
    modStreams::BookPairs pairs;
    for (int i = 0; i < treAddress->topLevelItemCount() && i < AliasTexts.size(); ++i) {
        QString value = boxText(i);
        // An alias without entries is left out of the book, so clearing its text drops it on
        // saving.
        if (trimEntryText(value).isEmpty())
            continue;
        modForms::FormatAddressList(value);
        pairs.append({treAddress->topLevelItem(i)->text(0), value});
    }
    const bool ok =
        IsAddressBook ? modFileIO::WriteAddressBook(pairs) : modFileIO::WriteSendBook(pairs);
    if (!ok)
        pf::MsgBox::show(QStringLiteral("The book could not be saved."), pf::MsgBox::Critical,
                         QStringLiteral("Error"));
    return ok;
}

void frmBook::resizeEvent(QResizeEvent* event)
{
    pf::Form::resizeEvent(event);
    const double s = gScaleFactor;
    // The layout works with outer sizes, so the scaled frame is added to the client size.
    ArrangeControls(pf::Twips::fromPx(height()) + kFrameHeight * s,
                    pf::Twips::fromPx(width()) + kFrameWidth * s);
}

// Takes the outer size in twips and places the controls from the right and bottom edges. At scale
// 1 and the minimum of 5410 by 4165, OK lands at 5410 - 2850 = 2560 and 4165 - 805 = 3360, the
// tree is 4165 - 2305 = 1860 high and the text box 5410 - 2640 = 2770 wide, as designed.
void frmBook::ArrangeControls(double height, double width)
{
    const double s = gScaleFactor;
    // Below the minimum the layout stops shrinking and the window cuts it off, so controls do not
    // run into each other.
    const double h = qMax(height, MinHeight);
    const double w = qMax(width, MinWidth);
    auto move = [](QWidget* c, double left, double top, double cw, double ch) {
        place(c, left, top, cw, ch);
    };
    QRectF r = twipsRect(cmdOK);
    move(cmdOK, w - kOKRight * s, h - kButtonsBottom * s, r.width(), r.height());
    r = twipsRect(cmdCancel);
    move(cmdCancel, w - kCancelRight * s, h - kButtonsBottom * s, r.width(), r.height());
    r = twipsRect(cmdSelect);
    move(cmdSelect, r.left(), h - kButtonsBottom * s, r.width(), r.height());
    r = twipsRect(cmdAdd);
    move(cmdAdd, r.left(), h - kAddBottom * s, r.width(), r.height());
    r = twipsRect(cmdDelete);
    move(cmdDelete, r.left(), h - kAddBottom * s, r.width(), r.height());
    r = twipsRect(treAddress);
    move(treAddress, r.left(), r.top(), r.width(), h - kTreeShrink * s);
    r = twipsRect(txtAddress);
    move(txtAddress, r.left(), r.top(), w - kBoxShrinkW * s, h - kBoxShrinkH * s);
    r = twipsRect(fraList);
    move(fraList, r.left(), r.top(), w - kFraShrinkW * s, h - kFraShrinkH * s);

    // The grip follows the real client size, not the raised one.
    const double clientW = pf::Twips::fromPx(this->width());
    const double clientH = pf::Twips::fromPx(this->height());
    r = twipsRect(imgResize);
    double gripLeft = r.left(), gripTop = r.top();
    // A client of 5328 at scale 1 puts the grip at 5328 - 148 = 5180. If the client is smaller
    // than the offset, the grip keeps its old coordinate instead of going negative.
    if (clientW >= GripOffsetX)
        gripLeft = clientW - GripOffsetX;
    if (clientH > GripOffsetY)
        gripTop = clientH - GripOffsetY;
    move(imgResize, gripLeft, gripTop, r.width(), r.height());
    // In a window below the minimum the grip can overlap other controls and must stay on top to be
    // grabbed.
    imgResize->raise();
}

// Button 1 stands for the left button, as eventFilter passes it; any other value starts no resize.
void frmBook::imgResize_MouseDown(int button, const QPoint& global)
{
    imgResize->setCursor(Qt::SizeFDiagCursor);
    if (button != 1)
        return;
    // The window system takes the resize once the pointer has moved with the
    // button held; without one the window follows the pointer by hand.
    m_grip.press(global, Qt::BottomEdge | Qt::RightEdge);
}

// Watches the grip for dragging and the text box for clicks. A press on the grip is consumed here,
// moves are answered by m_grip, and a release goes on to the base class after ending the drag.
bool frmBook::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (watched == imgResize && (t == QEvent::MouseButtonPress || t == QEvent::MouseMove ||
                                 t == QEvent::MouseButtonRelease)) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (t == QEvent::MouseButtonPress) {
            imgResize_MouseDown(me->button() == Qt::LeftButton ? 1 : 0,
                                me->globalPosition().toPoint());
            return true;
        }
        if (t == QEvent::MouseMove)
            return m_grip.pointerMoved(me->globalPosition().toPoint(), me->buttons());
        if (me->button() == Qt::LeftButton)
            m_grip.release();
        return pf::Form::eventFilter(watched, event);
    }
    // The click is not consumed, so it still sets the text cursor as usual.
    if (t == QEvent::MouseButtonPress && watched == txtAddress->viewport())
        txtAddress_Click(m_shown);
    return pf::Form::eventFilter(watched, event);
}
