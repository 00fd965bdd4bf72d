import { useEffect, useRef, useState, type ChangeEvent } from 'react';
import { Camera, Image as ImageIcon, SwitchCamera, X } from 'lucide-react';
import { Button, showMessage } from '@/shell/ui';
import { detectCameras, openCamera, type Facing, type KnownCameras } from './cameraDetection';
import { captureFrame, fitCapturedImage } from './imageFitting';

const LOG_TAG = 'CameraCapture';
const WEBCAM_ERROR = "Impossible d'accéder à la webcam. Veuillez vérifier les permissions.";
const READ_ERROR = 'Erreur lors de la lecture de la photo';
const PROCESS_ERROR = 'Erreur lors du traitement de la photo';
/** The live picture is attached once its frame is on screen. */
const ATTACH_DELAY_MS = 100;

export interface CameraCaptureProps {
  /** Called once with the finished picture as a JPEG data address. */
  onPhotoTaken: (dataUrl: string) => void;
  onCancel: () => void;
}

function stopStream(stream: MediaStream | null) {
  stream?.getTracks().forEach((track) => track.stop());
}

function readAsDataUrl(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error(READ_ERROR));
    reader.readAsDataURL(file);
  });
}

/**
 * Takes one picture: from a live camera (rear first, switchable when a front
 * one exists too) or from an image file; either way fitted to 1920 pixels wide
 * and about 500 kB before it is handed on.
 */
export function CameraCapture({ onPhotoTaken, onCancel }: CameraCaptureProps) {
  const [detecting, setDetecting] = useState(true);
  const [cameras, setCameras] = useState<KnownCameras>({});
  const [facing, setFacing] = useState<Facing>('environment');
  const [stream, setStream] = useState<MediaStream | null>(null);
  const [busy, setBusy] = useState(false);
  const streamRef = useRef<MediaStream | null>(null);
  const videoRef = useRef<HTMLVideoElement>(null);
  const fileRef = useRef<HTMLInputElement>(null);
  const mounted = useRef(true);

  const setLiveStream = (next: MediaStream | null) => {
    stopStream(streamRef.current);
    streamRef.current = next;
    setStream(next);
  };

  useEffect(() => {
    mounted.current = true;
    void detectCameras(navigator.mediaDevices).then((found) => {
      if (!mounted.current) return;
      setCameras(found);
      setDetecting(false);
    });
    return () => {
      mounted.current = false;
      stopStream(streamRef.current);
      streamRef.current = null;
    };
  }, []);

  useEffect(() => {
    if (!stream) return;
    const timer = setTimeout(() => {
      const video = videoRef.current;
      if (!video) return;
      video.srcObject = stream;
      void video.play().catch(() => undefined); // autoplay may already run it
    }, ATTACH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [stream]);

  const startCamera = async (direction: Facing = facing) => {
    setLiveStream(null);
    try {
      if (!navigator.mediaDevices) throw new Error('no media devices');
      const opened = await openCamera(navigator.mediaDevices, direction, cameras);
      if (!mounted.current) return stopStream(opened);
      setLiveStream(opened);
    } catch (error) {
      console.error(LOG_TAG, 'the camera could not be opened', error);
      showMessage(WEBCAM_ERROR);
    }
  };

  const switchCamera = () => {
    const next: Facing = facing === 'environment' ? 'user' : 'environment';
    setLiveStream(null);
    setFacing(next);
    setTimeout(() => void startCamera(next), ATTACH_DELAY_MS);
  };

  const deliver = async (picture: string) => {
    setBusy(true);
    try {
      const fitted = await fitCapturedImage(picture);
      if (mounted.current) onPhotoTaken(fitted);
    } catch (error) {
      console.error(LOG_TAG, 'the picture could not be processed', error);
      showMessage(PROCESS_ERROR);
    } finally {
      if (mounted.current) setBusy(false);
    }
  };

  const capture = () => {
    const video = videoRef.current;
    if (!video || video.videoWidth === 0) return;
    const frame = captureFrame(video);
    setLiveStream(null);
    if (frame) void deliver(frame);
    else showMessage(PROCESS_ERROR);
  };

  const chooseFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = ''; // the same file may be chosen again
    if (!file) return;
    let picture: string;
    try {
      picture = await readAsDataUrl(file);
    } catch (error) {
      console.error(LOG_TAG, 'the chosen file could not be read', error);
      showMessage(READ_ERROR);
      return;
    }
    await deliver(picture);
  };

  const cancel = () => {
    setLiveStream(null);
    onCancel();
  };

  if (stream) {
    return (
      <div className="flex flex-col gap-3">
        <div className="relative aspect-video w-full overflow-hidden rounded-lg bg-black">
          <video
            ref={videoRef}
            autoPlay
            playsInline
            muted
            className="size-full object-contain"
            data-testid="camera-preview"
          />
          {cameras.rear && cameras.front && (
            <Button
              variant="secondary"
              size="icon"
              className="absolute top-2 right-2 size-12"
              aria-label="Changer de caméra"
              onClick={switchCamera}
            >
              <SwitchCamera />
            </Button>
          )}
        </div>
        <div className="flex gap-2">
          <Button size="lg" className="flex-1" onClick={capture} disabled={busy}>
            <Camera /> Capturer
          </Button>
          <Button
            size="lg"
            variant="outline"
            aria-label="Fermer la caméra"
            onClick={() => setLiveStream(null)}
          >
            <X />
          </Button>
        </div>
      </div>
    );
  }

  return (
    <div className="flex flex-col gap-3">
      <Button size="lg" onClick={() => void startCamera()} disabled={detecting || busy}>
        <Camera /> {detecting ? 'Détection des caméras...' : 'Prendre une photo'}
      </Button>
      <Button size="lg" variant="outline" onClick={() => fileRef.current?.click()} disabled={busy}>
        <ImageIcon /> Choisir depuis la galerie
      </Button>
      <input
        ref={fileRef}
        type="file"
        accept="image/*"
        className="hidden"
        aria-label="Photo depuis la galerie"
        data-testid="gallery-input"
        onChange={(event) => void chooseFile(event)}
      />
      <Button size="lg" variant="ghost" onClick={cancel}>
        Annuler
      </Button>
    </div>
  );
}
