#pragma once
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

// Our stand-in for the toolbar pack the window was designed with: a controller that holds
// icon buttons (each raising Action when clicked) and an end cap, and places them along the
// top of the window.

// The pack's settings of a toolbar item. Kept in a group of their own: one of them shares its
// name with a member every widget has. Only IsVisible is acted on (InitWithView).
struct ESToolbarItemSettings {
    bool wasCM = false;
    bool isMOEnabled = false;
    bool isEnabled = false;
    bool OnCompositeWindow = false;
    bool isMDEnabled = false;
    bool PSSelected = false;
    bool IsVisible = true;
};

// One button of the toolbar: an icon with its mask above a caption.
class ESToolbarButton : public QWidget {
    Q_OBJECT
public:
    explicit ESToolbarButton(QWidget* parent = nullptr);

    // Item properties, set by the button's Open handler.
    const QPixmap* icon() const { return icon_; }
    void setIcon(const QPixmap* picture);
    const QPixmap* iconMask() const { return iconMask_; }
    void setIconMask(const QPixmap* mask);
    QString caption() const { return caption_; }
    void setCaption(const QString& text);
    QString helpTag() const { return toolTip(); }
    void setHelpTag(const QString& text) { setToolTip(text); }
    // The button's place in the toolbar, 1 for the leftmost.
    int itemIndex() const { return itemIndex_; }
    void setItemIndex(int index) { itemIndex_ = index; }

    ESToolbarItemSettings pack;

    // Events, wired by the window to its handlers.
    std::function<void()> Open;
    std::function<void()> Action;

    // Width the button needs for its icon and caption.
    int preferredWidth() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void rebuildFace();
    const QPixmap* icon_ = nullptr;
    const QPixmap* iconMask_ = nullptr;
    QPixmap face_;
    QString caption_;
    int itemIndex_ = 0;
    bool pressed_ = false;
};

// The end of the toolbar's row of buttons.
class ESToolbarEndcap : public QWidget {
    Q_OBJECT
public:
    explicit ESToolbarEndcap(QWidget* parent = nullptr);

    ESToolbarItemSettings pack;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The toolbar itself. Its buttons and end cap are its children; other controls may sit on
// it too (the search field), and keep their own places.
class ESToolbarController : public QWidget {
    Q_OBJECT
public:
    explicit ESToolbarController(QWidget* parent = nullptr);

    // Pack settings. showCM would offer a contextual menu for the display mode and for hiding
    // the toolbar; this toolbar has no such menu whatever it is set to.
    bool IsHidden = false;
    bool showCM = false;
    bool blnInitial = false;
    bool ComplexWIndow = false;

    // Starts the toolbar in its view: places the visible buttons from left to right in the
    // order of their itemIndex (buttons without one after them, in the order they were
    // made), then the end cap. View 0 is the one view there is: icons with captions.
    void InitWithView(int view);
    int view() const { return view_; }

    std::function<void()> Open;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int view_ = -1;
};
