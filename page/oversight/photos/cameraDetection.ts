// Which of the computer's cameras faces the back and which the user, found
// from their labels first and then from what an opened track reports.

export interface KnownCameras {
  rear?: string;
  front?: string;
}

const REAR_WORDS = ['back', 'rear', 'arrière', 'environment', 'facing back'];
const FRONT_WORDS = ['front', 'user', 'facing front', 'avant'];

const labelHas = (device: MediaDeviceInfo, words: readonly string[]) =>
  words.some((word) => device.label.toLowerCase().includes(word));

/** The facing mode an opened device reports, or undefined when it cannot be opened. */
async function reportedFacing(media: MediaDevices, deviceId: string): Promise<string | undefined> {
  try {
    const stream = await media.getUserMedia({ video: { deviceId: { exact: deviceId } } });
    const facing = stream.getVideoTracks()[0]?.getSettings().facingMode;
    stream.getTracks().forEach((track) => track.stop());
    return facing;
  } catch {
    return undefined; // a camera that cannot be opened is skipped
  }
}

/**
 * Asks for any camera once (the permission), lists the video inputs and
 * names the rear and front cameras. Never rejects: a failure leaves what was
 * found so far.
 */
export async function detectCameras(media: MediaDevices | undefined): Promise<KnownCameras> {
  const known: KnownCameras = {};
  if (!media) return known;
  try {
    const probe = await media.getUserMedia({ video: true });
    probe.getTracks().forEach((track) => track.stop());
    const devices = (await media.enumerateDevices()).filter((d) => d.kind === 'videoinput');
    known.rear = devices.find((d) => labelHas(d, REAR_WORDS))?.deviceId;
    known.front = devices.find((d) => labelHas(d, FRONT_WORDS))?.deviceId;
    if (!known.rear || !known.front) {
      for (const device of devices) {
        const facing = await reportedFacing(media, device.deviceId);
        if (facing === 'environment' && !known.rear) known.rear = device.deviceId;
        if (facing === 'user' && !known.front) known.front = device.deviceId;
      }
    }
    if (!known.rear && devices.length >= 1) known.rear = devices[devices.length - 1].deviceId;
    if (!known.front && devices.length >= 2) known.front = devices[0].deviceId;
  } catch (error) {
    console.warn('CameraCapture: camera detection failed', error);
  }
  return known;
}

export type Facing = 'environment' | 'user';

/** Opens the camera for `facing`: the known device by id first, then any with that facing. */
export async function openCamera(
  media: MediaDevices,
  facing: Facing,
  known: KnownCameras,
): Promise<MediaStream> {
  const size = { width: { ideal: 1920 }, height: { ideal: 1080 } };
  const byId = facing === 'environment' ? known.rear : known.front;
  if (byId) {
    try {
      return await media.getUserMedia({
        audio: false,
        video: { ...size, deviceId: { exact: byId } },
      });
    } catch (error) {
      console.warn('CameraCapture: the chosen camera could not be opened', error);
    }
  }
  return media.getUserMedia({ audio: false, video: { ...size, facingMode: { ideal: facing } } });
}
