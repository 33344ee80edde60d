#pragma once
// One open analytics event, kept by its handle: parameters are added while it is
// open and Close sends it.
#include <string>

class AnalyticsObjectBase {
public:
    explicit AnalyticsObjectBase(std::string eventName);

    void AddStringParam(int index, const std::string& value);
    void AddIntParam(int index, int value);
    void AddBoolParam(int index, bool value);
    void Close();

    int Key() const { return m_key; }
    const std::string& EventName() const { return m_eventName; }

private:
    int m_key = 0;
    std::string m_eventName;
};
