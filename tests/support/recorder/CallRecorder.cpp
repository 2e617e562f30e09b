/*
 * Keeps one process-wide list of calls, each stored with the id of the thread that made it.
 * Writers and readers take the same mutex, and the readers return copies, so a result stays
 * unchanged while other threads go on recording.
 */
#include "CallRecorder.h"

CallRecorder& CallRecorder::Instance()
{
    static CallRecorder s_instance;
    return s_instance;
}

void CallRecorder::Record(const std::string& p_function, const std::string& p_arguments)
{
    // Tested before the lock, so switched-off recording costs an atomic read and no waiting.
    if (!m_bRecording)
    {
        return;
    }
    std::lock_guard<std::mutex> l_lock(m_mutex);
    m_calls.push_back({p_function, p_arguments, std::this_thread::get_id()});
}

void CallRecorder::Clear()
{
    std::lock_guard<std::mutex> l_lock(m_mutex);
    m_calls.clear();
}

std::vector<RecordedCall> CallRecorder::Calls() const
{
    std::lock_guard<std::mutex> l_lock(m_mutex);
    return m_calls;
}

std::vector<std::string> CallRecorder::Functions() const
{
    std::lock_guard<std::mutex> l_lock(m_mutex);
    std::vector<std::string> l_names;
    for (const RecordedCall& l_call : m_calls)
    {
        l_names.push_back(l_call.m_function);
    }
    return l_names;
}

// Matches the whole name, case included; a function not recorded gives an empty list.
std::vector<RecordedCall> CallRecorder::CallsTo(const std::string& p_function) const
{
    std::lock_guard<std::mutex> l_lock(m_mutex);
    std::vector<RecordedCall> l_calls;
    for (const RecordedCall& l_call : m_calls)
    {
        if (l_call.m_function == p_function)
        {
            l_calls.push_back(l_call);
        }
    }
    return l_calls;
}
