/*
 * Plays key frames sorted by start time. Update advances the time, applies the frames it passes
 * and then the current one, while m_currentKeyFrame remembers the position between calls. Changes
 * to the map must keep that iterator valid.
 */
#include <Velmor3D/scene/Animation.h>

#include <algorithm>

using Velmor::String;
using Velmor::Utils::File;

namespace Velmor3D
{
Animation::Animation(const String& p_name) : m_name(p_name), m_currentKeyFrame(m_keyFrames.end()) {}

Animation::KeyFramePtr Animation::AddKeyFrame(float p_from, float p_to)
{
    if (m_keyFrames.find(p_from) != m_keyFrames.end())
    {
        return KeyFramePtr();
    }
    m_length = std::max(m_length, p_to);
    KeyFramePtr l_pKeyFrame(new KeyFrame(p_from, p_to));
    m_keyFrames.emplace(p_from, l_pKeyFrame);
    // Set back to the first frame, since the constructor's end position would make Update finish
    // at once. The time is kept, so a playing animation runs through the passed frames again.
    m_currentKeyFrame = m_keyFrames.begin();
    return l_pKeyFrame;
}

void Animation::RemoveKeyFrame(float p_from)
{
    const auto l_it = m_keyFrames.find(p_from);
    if (l_it == m_keyFrames.end())
    {
        return;
    }
    // The current position must not outlive its entry.
    if (l_it == m_currentKeyFrame)
    {
        // erase returns the following entry, or the end when the last one goes.
        m_currentKeyFrame = m_keyFrames.erase(l_it);
    }
    else
    {
        m_keyFrames.erase(l_it);
    }
}

void Animation::Play()
{
    // The time is untouched, so a paused animation resumes where it was.
    m_eState = ePlaying;
}

void Animation::Pause()
{
    if (m_eState == ePlaying)
    {
        m_eState = ePaused;
    }
}

void Animation::Stop()
{
    if (m_eState == eStopped)
    {
        return;
    }
    m_eState = eStopped;
    m_time = 0.0f;
    m_currentKeyFrame = m_keyFrames.begin();
}

void Animation::Update(float p_elapsed)
{
    if (m_eState != ePlaying)
    {
        return;
    }
    m_time += p_elapsed * m_scale;
    while (m_currentKeyFrame != m_keyFrames.end() && m_currentKeyFrame->second->GetTo() < m_time)
    {
        // A passed frame is applied at its end time before it is left. With frames 0 to 1 and 1 to
        // 2, a jump to 1.5 applies the first at 1 and then the second at 1.5.
        m_currentKeyFrame->second->Update(m_currentKeyFrame->second->GetTo(), m_weight);
        ++m_currentKeyFrame;
    }
    if (m_currentKeyFrame == m_keyFrames.end())
    {
        if (!m_looped)
        {
            Stop();
            return;
        }
        // The excess is dropped: a loop of length 2 that reaches 2.3 restarts at 0, not at 0.3.
        m_time = 0.0f;
        m_currentKeyFrame = m_keyFrames.begin();
        // Without key frames the first one is the end: there is nothing to apply.
        if (m_currentKeyFrame == m_keyFrames.end())
        {
            return;
        }
    }
    m_currentKeyFrame->second->Update(m_time, m_weight);
}

bool Animation::Read(File&)
{
    return true;
}

bool Animation::Write(File&) const
{
    return true;
}
} // namespace Velmor3D
