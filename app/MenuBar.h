#pragma once
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

// The application's menu bar: File, Edit and Help. Commands are bound by the item's name to
// handlers on the application object and on the main window.
class Menu : public QObject {
    Q_OBJECT
public:
    // One item of the menu table. A caption of "-" is a separator; the first item of each
    // menu is the menu's own title.
    struct Item {
        const char* menu; // "File", "Edit" or "Help"
        const char* name;
        const char* caption;
        QKeySequence key; // the Mac's command key is Ctrl here
        bool autoEnable;
    };
    // The table in menu order, top to bottom.
    static const std::vector<Item>& table();

    // The single instance, made on first use.
    static Menu& instance();

    // The menu bar for a window, built through Untitled1, Untitled2 and Untitled3. A bar that
    // no window has taken yet is given out again; each window gets a bar of its own.
    QMenuBar* menuBar();

    // Binds the command `name` to `handler`, for as long as `owner` lives.
    void addHandler(QObject* owner, const QString& name, std::function<bool()> handler);
    // Runs the command: the handlers bound to it, those of windows before the application's,
    // until one returns true. False when no handler took it.
    bool run(const QString& name);

    // Brings the enabling of the items up to date: items with automatic enabling are on; the
    // standard editing commands follow the text field that has the focus.
    void updateEnabling();

private:
    Menu();
    void Untitled1(QMenuBar* bar);
    void Untitled2(QMenuBar* bar);
    void Untitled3(QMenuBar* bar);
    void buildMenu(QMenuBar* bar, const char* menu);
    void editCommand(const QString& name);

    struct Binding {
        QPointer<QObject> owner;
        bool application;
        QString name;
        std::function<bool()> handler;
    };
    std::vector<Binding> bindings_;
    std::vector<QPointer<QMenuBar>> bars_;
};
