#pragma once
// The book editor: the aliases of the address book or the send book as a tree,
// the entries of the selected alias in a text box beside it, one per line.
// One box serves every alias: the entries of the others wait as text, so a
// book of thousands of aliases opens at once.
// The caller loads it (instance()), sets the caption, calls Initialize, shows it
// with pf::Modal::show, calls GetBookResult and unloads it (unloadInstance()).
// Nothing is written before GetBookResult, and only after OK or Select.
#include "platformgui/Form.h"
#include "platformgui/WindowDrag.h"

#include <QIcon>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QGroupBox;

class frmBook : public pf::Form, public pf::SingleForm<frmBook>
{
    Q_OBJECT
public:
    // Reads the address book (true) or the send book and fills the tree.
    void Initialize(bool isAddressBook);
    // The alias chosen with Select and its entry text as the box held it, lines
    // ended by CR LF (both empty without Select), and whether Select was used.
    // After OK or Select it also rewrites the book; false only when that failed
    // (the person has been told).
    bool GetBookResult(QString& alias, QString& text, bool& selected);

    // Controls, public for the tests.
    QGroupBox* fraList = nullptr;
    QLabel* lblAlias = nullptr;
    QTreeWidget* treAddress = nullptr;
    QLabel* lblAddress = nullptr;
    QPlainTextEdit* txtAddress = nullptr; // the entries of the shown alias
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* imgResize = nullptr;

    // Handlers, public so tests can drive them as the controls do.
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdSelect_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void treAddress_NodeClick();
    // The end of a label edit of `node` to `newString`; false when refused (the
    // node keeps its name, or becomes "New" and its number when left blank).
    bool treAddress_AfterLabelEdit(QTreeWidgetItem* node, const QString& newString);
    void txtAddress_Click(int index);
    void imgResize_MouseDown(int button, const QPoint& global);

    bool isAddressBook() const { return IsAddressBook; }
    int aliasCount() const { return AliasCount; }
    // Whether a label edit is open.
    bool isEditingLabel() const { return m_openEditors > 0; }
    // The alias whose entries the box shows (-1 when none).
    int shownAddressBox() const { return m_shown; }
    // The entries of alias node i (0-based) as the box holds or held them.
    QString entryText(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class pf::GlobalForm<frmBook>;
    friend class AliasDelegate;
    frmBook();
    void Form_Load();
    QTreeWidgetItem* newNode(const QString& alias);
    void AddAliasNode(const QString& alias, const QString& text);
    bool ValidateAliasName(QTreeWidgetItem* node, QString& name);
    void DeleteSelectedAlias();
    void RemoveAddressBox(int index);
    void ShowAddressBox(int index);
    void ArrangeControls(double height, double width);
    void editLabel(QTreeWidgetItem* node);
    void editLabelLater(QTreeWidgetItem* node);
    bool hasNode(const QTreeWidgetItem* node) const;
    // False, after saying which alias holds what the book file cannot keep.
    bool bookStorable();
    QString boxText(int index) const;

    bool IsAddressBook = true;
    int AliasCount = 0;
    int NodeSerial = 0;
    double MinWidth = 0, MinHeight = 0; // designed outer size, twips
    double GripOffsetX = 0, GripOffsetY = 0;
    bool OKPressed = false;
    bool AliasSelected = false;
    QString SelectedAlias, SelectedText;
    QStringList AliasTexts; // entries of alias node i; the shown one's are in the box
    int m_shown = -1;
    QIcon m_nodeIcon;
    int m_openEditors = 0;
    bool m_validating = false;
    pf::WindowDrag m_grip{this};
};
