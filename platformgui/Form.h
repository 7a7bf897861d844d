#pragma once
// A loaded window. It joins the list of loaded forms under its form name when it
// is made and leaves it when it is unloaded or destroyed.
#include <QPointer>
#include <QWidget>

namespace pf
{

class Form : public QWidget
{
    Q_OBJECT
public:
    // Later: a window made ahead of use stays off the list of loaded forms
    // until join(), so no loop over the loaded forms meets it half made.
    enum class Listing { Now, Later };
    explicit Form(const QString& formName, QWidget* parent = nullptr,
                  Qt::WindowFlags flags = Qt::Window, Listing listing = Listing::Now);
    ~Form() override;

    QString formName() const { return m_formName; }
    // Hides the window, runs Form_Unload, leaves the list of loaded forms and
    // deletes the window once control is back in the event loop, so a handler
    // of it still on the stack never touches a deleted object.
    void Unload();
    void join();
    bool isUnloading() const { return m_unloading; }

    void setVisible(bool visible) override;

protected:
    virtual void Form_Unload() {}

private:
    QString m_formName;
    bool m_unloading = false;
};

// The single global instance of a window type, loaded on first use.
template <class T> class GlobalForm
{
public:
    static T* get()
    {
        if (!ptr() || ptr()->isUnloading())
            ptr() = new T();
        return ptr().data();
    }
    static bool isLoaded() { return ptr() && !ptr()->isUnloading(); }
    static T* ifLoaded() { return isLoaded() ? ptr().data() : nullptr; }
    static void unload()
    {
        if (ptr())
            ptr()->Unload();
        ptr().clear();
    }

private:
    static QPointer<T>& ptr()
    {
        static QPointer<T> p;
        return p;
    }
};

// What a window type that exists once offers: `class frmX : public pf::Form,
// public pf::SingleForm<frmX>` gives frmX::instance() (loaded on first use, and
// anew after an unload), ifLoaded() and unloadInstance().
template <class T> class SingleForm
{
public:
    static T* instance() { return GlobalForm<T>::get(); }
    static T* ifLoaded() { return GlobalForm<T>::ifLoaded(); }
    static void unloadInstance() { GlobalForm<T>::unload(); }
};

} // namespace pf
