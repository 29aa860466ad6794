// Writes the reference component streams of OldStreamsFpcTest.cpp with Free
// Pascal's TWriter: fpc -Fu../../common/fpc OldStreams.pas && ./OldStreams
program gen;
{$mode delphi}
uses Classes, SysUtils, StreamDump;
type
  TMultiShapeType = (mstLine, mstDLine, mstVLine, mstSquare, mstRoundRect, mstRoundSquare, mstRectangle,
    mstEllipse, mstCircle, mstTriAngle, mstTriAngleLean, mstRectLean, mstRectLeanMid, mstRectLeanCenter,
    mstFive, mstSix, mstOctopus, mstCross, mstLove);
  TBarCodeType = (Interleaved2Of5, Code39, Code128, EAN128, EAN8, EAN13, PostnetZip, PostnetZipPlus4,
    Postnet11, UPCA, UPCE, CodaBar);
  TostrelShape = class(TComponent)
  private
    FLeft, FTop, FWidth, FHeight, FAngle: Integer;
    FShape: TMultiShapeType;
    FmpLeft: Double;
    FLinePosTop: Boolean;
  published
    property Left: Integer read FLeft write FLeft;
    property Top: Integer read FTop write FTop;
    property Width: Integer read FWidth write FWidth;
    property Height: Integer read FHeight write FHeight;
    property Angle: Integer read FAngle write FAngle default 0;
    property Shape: TMultiShapeType read FShape write FShape default mstLine;
    property mpLeft: Double read FmpLeft write FmpLeft;
    property LinePosTop: Boolean read FLinePosTop write FLinePosTop default True;
  end;
  TBarCode = class(TComponent)
  private
    FLeft, FTop, FWidth, FHeight: Integer;
    FText, FDataField: string;
    FType: TBarCodeType;
    FX: Double;
  published
    property Left: Integer read FLeft write FLeft;
    property Top: Integer read FTop write FTop;
    property Width: Integer read FWidth write FWidth;
    property Height: Integer read FHeight write FHeight;
    property Text: string read FText write FText;
    property BarCodeType: TBarCodeType read FType write FType default Interleaved2Of5;
    property XDimension: Double read FX write FX;
    property DataField: string read FDataField write FDataField;
  end;
var sh: TostrelShape; b: TBarCode;
begin
  sh := TostrelShape.Create(nil);
  sh.Name := 'ostrelShape1';
  sh.Left := 115; sh.Top := 215; sh.Width := 80; sh.Height := 60;
  sh.Shape := mstEllipse; sh.Angle := 400; sh.mpLeft := 1.5; sh.LinePosTop := False;
  Dump(sh, 'shape');
  b := TBarCode.Create(nil);
  b.Name := 'BarCode1';
  b.Left := 40; b.Top := 50; b.Width := 200; b.Height := 60;
  b.Text := '123456'; b.BarCodeType := UPCE; b.XDimension := 10; b.DataField := 'CODE';
  Dump(b, 'barcode');
end.
