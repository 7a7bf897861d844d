#pragma once
// The note stack's tab strip: a pane with one row of tabs along its bottom band.
// Tabs keep one fixed width; captions are fitted by the window to the room a
// tab draws them in.
#include <QTabBar>
#include <QWidget>

class StackTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit StackTabBar(QWidget* parent = nullptr);
    // The width a fitted caption takes; each tab adds the style's own margins.
    void setCaptionWidthPx(int px);
    int captionWidthPx() const { return m_captionWidthPx; }
    // The width a tab draws its caption in: the tab less a small pad.
    int captionRoomPx() const;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void changeEvent(QEvent* event) override;

private:
    int textMarginsPx(int index) const;
    int m_captionWidthPx = 100;
    // Every tab has the same size: asked of the style once, again after a
    // change of style or font. Adding a tab lays out every tab again.
    mutable QSize m_tabSize;
    mutable int m_roomMarginsPx = -1;
};

class StackTabStrip : public QWidget
{
    Q_OBJECT
public:
    explicit StackTabStrip(QWidget* parent = nullptr);

    // Tabs are numbered from 1, as the window's model counts them.
    int count() const { return m_bar->count(); }
    void addTab();
    void removeTab(int position);
    QString caption(int position) const;
    void setCaption(int position, const QString& text);
    QString toolTip(int position) const;
    void setToolTip(int position, const QString& text);
    int selectedPosition() const { return m_bar->currentIndex() + 1; }
    // Selecting by code does not raise clicked().
    void selectPosition(int position);

    void setCaptionWidthPx(int px) { m_bar->setCaptionWidthPx(px); }
    int captionWidthPx() const { return m_bar->captionWidthPx(); }
    int captionRoomPx() const { return m_bar->captionRoomPx(); }
    // The band below the note area where the row of tabs lies, in pixels from
    // the strip's top.
    void setBandTop(int px);

    StackTabBar* bar() const { return m_bar; }

signals:
    // A tab was pressed by the user (also the one selected already).
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeBar();

    StackTabBar* m_bar;
    int m_bandTop = 0;
    bool m_byCode = false;
};
