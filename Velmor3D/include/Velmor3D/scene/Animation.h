#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene/KeyFrame.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <map>

namespace Velmor3D
{
// A named sequence of key frames by start time, played, paused and stopped, whose time runs at its scale
// when the animation manager advances it. It starts stopped; a looped one restarts at time 0 past its
// last key frame, another one stops there.
class VELMOR3D_API Animation
{
public:
    using KeyFramePtr = Velmor::Templates::SharedPtr<KeyFrame>;
    using KeyFrameMap = std::map<float, KeyFramePtr>;

    enum eSTATE
    {
        ePlaying = 0,
        eStopped = 1,
        ePaused = 2,
    };

    explicit Animation(const Velmor::String& p_name);
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Null, changing nothing, when a key frame starts at p_from already. The first key frame becomes the
    // current one.
    KeyFramePtr AddKeyFrame(float p_from, float p_to);
    // Removing the current key frame makes the next one current.
    void RemoveKeyFrame(float p_from);

    // From the current key frame and time.
    void Play();
    // Only a playing animation pauses.
    void Pause();
    // Back to time 0 and the first key frame; nothing for a stopped animation.
    void Stop();
    // Applies whole every key frame that p_elapsed times the scale takes the time past, then the current
    // one up to the time reached.
    void Update(float p_elapsed);

    const Velmor::String& GetName() const { return m_name; }
    // The latest end of the key frames added.
    float GetLength() const { return m_length; }
    eSTATE GetState() const { return m_eState; }
    float GetScale() const { return m_scale; }
    void SetScale(float p_scale) { m_scale = p_scale; }
    float GetWeight() const { return m_weight; }
    void SetWeight(float p_weight) { m_weight = p_weight; }
    bool IsLooped() const { return m_looped; }
    void SetLooped(bool p_looped) { m_looped = p_looped; }

    // Nothing is stored.
    bool Read(Velmor::Utils::File& p_file);
    bool Write(Velmor::Utils::File& p_file) const;

private:
    KeyFrameMap m_keyFrames;
    Velmor::String m_name;
    float m_length = 0.0f;
    KeyFrameMap::iterator m_currentKeyFrame;
    float m_time = 0.0f;
    eSTATE m_eState = eStopped;
    float m_weight = 1.0f;
    float m_scale = 1.0f;
    bool m_looped = false;
};
} // namespace Velmor3D
