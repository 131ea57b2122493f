import type { ReactNode } from 'react';
import { pictureTextPlace, type Box, type PictureText } from '../../model/pictureText';

interface PictureLabelProps {
  box: Box;
  view: { width: number; height: number };
  text: PictureText;
  className: string;
  children: ReactNode;
}

/** A text of a preview's picture, placed over it as the picture's own text would stand. */
export function PictureLabel({ box, view, text, className, children }: PictureLabelProps) {
  const place = pictureTextPlace(box, view.width, view.height, text);
  return (
    <span
      className={`picture-text ${className}`}
      style={{ left: place.left, width: place.width, top: place.top, fontSize: place.fontSize }}
    >
      {children}
    </span>
  );
}
