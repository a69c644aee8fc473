#include "Launcher/WriteBufferToFileTask.h"

namespace launcher
{

WriteBufferToFileTask::WriteBufferToFileTask (juce::MemoryBlock&& block, const juce::File& target)
    : Task ("Write received " + target.getFileName()),
      memoryBlock (std::move (block))
{
    relatedFile.setFile (target, zek::Notify::no);
}

WriteBufferToFileTask::~WriteBufferToFileTask()
{
    thread.reset();
}

bool WriteBufferToFileTask::initialize (juce::String&)
{
    thread = std::make_unique<WriteBufferToFileThread> (std::move (memoryBlock), relatedFile.getFile());
    thread->startThread();
    return true;
}

bool WriteBufferToFileTask::step (double& progression, juce::String& text)
{
    if (thread == nullptr)
        return false;

    if (thread->pollProgress (status, progression, text))
        return true;

    thread.reset();
    return false;
}

WriteBufferToFileTaskClass::WriteBufferToFileTaskClass()
    : CppClassOf ({ "Task", false, {}, {} })
{
}

} // namespace launcher
