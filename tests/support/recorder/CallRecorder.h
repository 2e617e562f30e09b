#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#define VELMOR_RECORDER_API __attribute__((visibility("default")))

// What the recording render system was asked, in order: shared by the tests and the plug-in, which
// both link this library.
struct VELMOR_RECORDER_API RecordedCall
{
    std::string m_function;
    std::string m_arguments;
    std::thread::id m_thread;
};

class VELMOR_RECORDER_API CallRecorder
{
public:
    static CallRecorder& Instance();

    void Record(const std::string& p_function, const std::string& p_arguments = std::string());
    void Clear();
    std::vector<RecordedCall> Calls() const;
    // The recorded function names, in order.
    std::vector<std::string> Functions() const;
    // The calls of one function.
    std::vector<RecordedCall> CallsTo(const std::string& p_function) const;

    // Off, nothing is recorded, so benchmarks measure the engine rather than the recorder.
    void SetRecording(bool p_bRecording) { m_bRecording = p_bRecording; }
    bool IsRecording() const { return m_bRecording; }

private:
    std::atomic<bool> m_bRecording{true};
    mutable std::mutex m_mutex;
    std::vector<RecordedCall> m_calls;
};
