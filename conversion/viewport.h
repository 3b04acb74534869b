#pragma once

#include <Qt>

// The frame that shows the canvas, as the driver sees it: the canvas's
// position, its pointer, and two scroll bars whose value changes move the
// canvas (left = -horizontal value, top = -vertical value). Positions in twips.
class Viewport
{
public:
    enum class Pointer { Default, OpenHand };

    virtual ~Viewport();

    virtual float canvasLeft() const = 0;
    virtual float canvasTop() const = 0;
    virtual void setCanvasLeft(float twips) = 0;
    virtual void setCanvasTop(float twips) = 0;
    /// The pointer over the canvas: the default one, or the open hand that invites a drag.
    virtual void setCanvasPointer(Pointer pointer) = 0;
    virtual void setScrollEnabled(Qt::Orientation bar, bool enabled) = 0;
    /// Sets the bar's maximum; a value above it comes down to it, and moves the canvas.
    virtual void setScrollMaximum(Qt::Orientation bar, int maximum) = 0;
    /// Sets the bar's value, kept within 0 and the maximum; a change moves the canvas.
    virtual void setScrollValue(Qt::Orientation bar, int value) = 0;
};

// The viewport without a window: the converter's, and the tests'.
class HeadlessViewport final : public Viewport
{
public:
    struct Bar
    {
        bool enabled = false;
        int maximum = 1;
        int value = 0;
    };

    float canvasLeft() const override { return m_left; }
    float canvasTop() const override { return m_top; }
    void setCanvasLeft(float twips) override { m_left = twips; }
    void setCanvasTop(float twips) override { m_top = twips; }
    void setCanvasPointer(Pointer pointer) override { m_pointer = pointer; }
    void setScrollEnabled(Qt::Orientation bar, bool enabled) override { this->bar(bar).enabled = enabled; }
    void setScrollMaximum(Qt::Orientation bar, int maximum) override;
    void setScrollValue(Qt::Orientation bar, int value) override;

    Pointer pointer() const { return m_pointer; }
    const Bar &horizontal() const { return m_h; }
    const Bar &vertical() const { return m_v; }

private:
    Bar &bar(Qt::Orientation o) { return o == Qt::Horizontal ? m_h : m_v; }
    void changeValue(Qt::Orientation o, int value);

    float m_left = 0;
    float m_top = 0;
    Pointer m_pointer = Pointer::Default;
    Bar m_h;
    Bar m_v;
};
